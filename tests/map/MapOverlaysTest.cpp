#include "MapCircle.h"
#include "MapPolyline.h"
#include "MapView.h"
#include "PolylineRenderer.h"
#include "TestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <optional>

#include <cmath>
#include <limits>
#include <random>

using MapProjection::MapPoint;

namespace {

std::shared_ptr<MapCircle> circle()
{
    return MapCircle::circleWithCenterCoordinate(QGeoCoordinate(22.5, 114.0), 500);
}

std::shared_ptr<MapPolyline> line()
{
    return MapPolyline::polylineWithCoordinates({QGeoCoordinate(22.5, 114.0), QGeoCoordinate(22.51, 114.01)});
}

// The overlays' kinds in map order, as a word: "C" circle, "P" polyline.
QString kinds(const MapView &map)
{
    QString word;
    for (const auto &overlay : map.overlays())
        word += overlay->kind() == MapOverlay::Kind::Circle ? u'C' : u'P';
    return word;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF closest = a + ab * t;
    return std::hypot(p.x() - closest.x(), p.y() - closest.y());
}

double distanceToLine(QPointF p, const std::vector<QPointF> &line)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i - 1], line[i]));
    return best;
}

} // namespace

class MapOverlaysTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertionOrderAndRemovals()
    {
        MapView map;
        const auto c1 = circle();
        const auto p1 = line();
        const auto p2 = line();
        const auto c2 = circle();
        const auto p3 = line();
        for (const std::shared_ptr<MapOverlay> &overlay : {std::shared_ptr<MapOverlay>(c1), std::shared_ptr<MapOverlay>(p1),
                                                          std::shared_ptr<MapOverlay>(p2), std::shared_ptr<MapOverlay>(c2),
                                                          std::shared_ptr<MapOverlay>(p3)})
            map.addOverlay(overlay);
        QCOMPARE(kinds(map), QStringLiteral("CPPCP"));
        QCOMPARE(map.overlays().at(2), std::shared_ptr<MapOverlay>(p2));

        // The tracking screen's rule: every line but the newest.
        map.removeOverlaysExceptLast(MapOverlay::Kind::Polyline);
        QCOMPARE(kinds(map), QStringLiteral("CCP"));
        QCOMPARE(map.overlays().last(), std::shared_ptr<MapOverlay>(p3));

        map.removeOverlay(c1.get());
        QCOMPARE(kinds(map), QStringLiteral("CP"));
        map.removeOverlays(MapOverlay::Kind::Circle);
        QCOMPARE(kinds(map), QStringLiteral("P"));
        map.removeAllOverlays();
        QVERIFY(map.overlays().isEmpty());
        QVERIFY(map.scene()->items().size() == 1);   // the user-location dot alone
    }

    // "Not a circle, except the map's last overlay": a circle that came last spares no line.
    void removalSparingTheLastOverlay_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("line last") << QStringLiteral("CPPP") << QStringLiteral("CP");
        QTest::newRow("circle last") << QStringLiteral("PPC") << QStringLiteral("C");
        QTest::newRow("nothing") << QString() << QString();
    }
    void removalSparingTheLastOverlay()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        MapView map;
        for (QChar kind : before) {
            if (kind == u'C')
                map.addOverlay(circle());
            else
                map.addOverlay(line());
        }
        map.removeOverlaysIf([](const MapOverlay &overlay) { return overlay.kind() != MapOverlay::Kind::Circle; }, true);
        QCOMPARE(kinds(map), after);
    }

    void lineKeepsItsOwnPoints()
    {
        std::vector<MapPoint> points{{1, 1}, {2, 2}, {std::nan(""), 3}, {4, 4}};
        MapPolyline polyline(points);
        QCOMPARE(polyline.pointCount(), std::size_t(3));   // a point that is not finite is dropped
        QCOMPARE(polyline.boundingMapRect(), QRectF(QPointF(1, 1), QPointF(4, 4)));
        QCOMPARE(MapPolyline::defaultStyle().lineWidth, 10.0);
        QCOMPARE(MapCircle::defaultStyle().stroke.alpha(), 128);
    }

    // Segments wholly beside the view are dropped and break the line; one that crosses the view with
    // both ends outside stays.
    void rendererCullsToTheView()
    {
        const QRectF view(0, 0, 100, 100);
        const std::vector<MapPoint> points{{-50, 10}, {-40, 20}, {-30, 30}, {50, 50}, {60, 50}, {500, 500}, {600, 500},
                                           {-20, 150}, {150, -20}};
        PolylineRenderer renderer;
        renderer.build({points.data(), points.size()}, {1.0, {}}, view, 1.0);
        const auto &runs = renderer.runStarts();
        const auto &kept = renderer.screenPoints();
        QCOMPARE(runs.size(), std::size_t(2));
        // First run: from the last point left of the view into it and out again.
        QCOMPARE(kept.at(runs[0]), QPointF(-30, 30));
        QCOMPARE(kept.at(runs[1] - 1), QPointF(500, 500));
        // Second run: the diagonal that crosses the view from corner to corner.
        QCOMPARE(kept.at(runs[1]), QPointF(-20, 150));
        QCOMPARE(kept.back(), QPointF(150, -20));
    }

    // A straight stretch keeps its ends only; a curve keeps what it needs to stay within about a pixel.
    void rendererThinsToAboutAPixel()
    {
        std::vector<MapPoint> points;
        for (int i = 0; i < 1000; ++i)
            points.push_back({10 + i * 0.05, 10});
        for (int i = 0; i <= 10000; ++i) {
            const double angle = i * 2 * M_PI / 10000;
            points.push_back({60 + 40 * std::cos(angle - M_PI / 2), 50 + 40 * std::sin(angle - M_PI / 2)});
        }
        PolylineRenderer renderer;
        renderer.build({points.data(), points.size()}, {1.0, {}}, QRectF(0, 0, 200, 200), 1.0);
        const auto &kept = renderer.screenPoints();
        QCOMPARE(kept.front(), QPointF(10, 10));
        QVERIFY2(kept.size() > 10 && kept.size() < 120, qPrintable(QString::number(kept.size())));
        for (const MapPoint &p : points)
            QVERIFY(distanceToLine(QPointF(p.x, p.y), kept) < 1.6);
    }

    // A track that runs the same loop five times costs the loop once.
    void rendererDrawsRetracedPartsOnce()
    {
        // The square (10, 10)-(90, 90), a point a pixel along its sides.
        const QPointF corners[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
        std::vector<MapPoint> loop;
        for (int side = 0; side < 4; ++side) {
            const QPointF from = corners[side];
            const QPointF to = corners[(side + 1) % 4];
            for (int k = 0; k < 80; ++k)
                loop.push_back({from.x() + (to.x() - from.x()) * k / 80.0, from.y() + (to.y() - from.y()) * k / 80.0});
        }
        std::vector<MapPoint> five;
        for (int lap = 0; lap < 5; ++lap)
            five.insert(five.end(), loop.begin(), loop.end());
        five.push_back(loop.front());
        PolylineRenderer renderer;
        renderer.build({five.data(), five.size()}, {1.0, {}}, QRectF(0, 0, 100, 100), 1.0);
        QCOMPARE(renderer.segmentCount(), std::size_t(4));
    }

    // Lines share the grid of pixels already drawn: one line's pixels never hide another's, whatever
    // the clip sizes in between.
    void linesOverTheSameSquareEachDrawWhole()
    {
        std::vector<MapPoint> square;
        for (const QPointF corner : {QPointF(10, 10), QPointF(90, 10), QPointF(90, 90), QPointF(10, 90), QPointF(10, 10)})
            square.push_back({corner.x(), corner.y()});
        PolylineRenderer first;
        PolylineRenderer second;
        PolylineRenderer wider;
        for (int frame = 0; frame < 3; ++frame) {
            first.build({square.data(), square.size()}, {1.0, {}}, QRectF(0, 0, 100, 100), 1.0);
            wider.build({square.data(), square.size()}, {1.0, {}}, QRectF(0, 0, 300, 40), 1.0);
            second.build({square.data(), square.size()}, {1.0, {}}, QRectF(0, 0, 100, 100), 1.0);
            QCOMPARE(first.segmentCount(), std::size_t(4));
            QCOMPARE(second.segmentCount(), std::size_t(4));
            QCOMPARE(wider.segmentCount(), std::size_t(3));   // the lower side is below the clip
        }
    }

    // Runs of points beside the view are skipped whole; what is drawn stays the same.
    void rendererSkipsChunksBesideTheView()
    {
        std::vector<MapPoint> points;
        for (int i = 0; i < 5000; ++i)
            points.push_back({std::fmod(i * 7.3, 400.0) - 150.0 + (i / 1000) * 37.0, std::fmod(i * 3.1, 300.0) - 100.0});
        const MapPolyline line(points);
        PolylineRenderer plain;
        plain.build({points.data(), points.size()}, {1.0, {}}, QRectF(0, 0, 100, 100), 1.0);
        PolylineRenderer chunked;
        const MapPolyline::Detail detail = line.detailForScale(1.0);
        chunked.build({detail.points, detail.count, detail.chunkBounds, MapPolyline::kChunkSize}, {1.0, {}},
                      QRectF(0, 0, 100, 100), 1.0);
        QCOMPARE(chunked.screenPoints(), plain.screenPoints());
        QCOMPARE(chunked.runStarts(), plain.runStarts());
    }

    // A long line keeps coarser copies for small scales, each within half a pixel where it is used.
    void longLinesHaveCoarseCopies()
    {
        std::vector<MapPoint> points;
        for (int i = 0; i < 50000; ++i)
            points.push_back({i * 10.0, 1000.0 + 3.0 * std::sin(i * 0.7) + 200.0 * std::sin(i * 0.001)});
        const MapPolyline line(points);
        QCOMPARE(line.detailForScale(1.0).count, points.size());
        const double scale = 0.01;   // a pixel is 100 map units
        const MapPolyline::Detail coarse = line.detailForScale(scale);
        QVERIFY2(coarse.count < points.size() / 20, qPrintable(QString::number(coarse.count)));
        std::vector<QPointF> drawn;
        for (std::size_t i = 0; i < coarse.count; ++i)
            drawn.push_back(QPointF(coarse.points[i].x, coarse.points[i].y) * scale);
        QCOMPARE(drawn.front(), QPointF(0, 10));
        for (std::size_t i = 0; i < points.size(); i += 97)
            QVERIFY(distanceToLine(QPointF(points[i].x, points[i].y) * scale, drawn) <= 0.5 + 1e-9);
        // Short lines are drawn from their own points at every scale.
        const MapPolyline shortLine(std::vector<MapPoint>(points.begin(), points.begin() + 1000));
        QCOMPARE(shortLine.detailForScale(scale).count, std::size_t(1000));
    }

    // A line appended to piece by piece is the line made at once: same points, same runs and bounds.
    void appendedLineMatchesOneMadeAtOnce()
    {
        std::vector<MapPoint> points;
        for (int i = 0; i < 3000; ++i)
            points.push_back({i * 4.0 + std::fmod(i * 13.7, 9.0), 500.0 + 300.0 * std::sin(i * 0.01)});
        MapPolyline grown(std::vector<MapPoint>(points.begin(), points.begin() + 1));
        for (std::size_t from = 1; from < points.size();) {
            const std::size_t count = std::min<std::size_t>(points.size() - from, 1 + from % 300);
            grown.append(points.data() + from, count);
            from += count;
        }
        const MapPolyline atOnce(points);
        QCOMPARE(grown.pointCount(), atOnce.pointCount());
        QCOMPARE(grown.boundingMapRect(), atOnce.boundingMapRect());
        const MapPolyline::Detail a = grown.detailForScale(1.0);
        const MapPolyline::Detail b = atOnce.detailForScale(1.0);
        for (std::size_t i = 0; i < a.count; ++i)
            QCOMPARE(a.points[i], b.points[i]);
        for (std::size_t chunk = 0; chunk * MapPolyline::kChunkSize < a.count; ++chunk)
            QCOMPARE(a.chunkBounds[chunk], b.chunkBounds[chunk]);
    }

    // What an append reports for repainting: the former last point through the new ones; nothing for
    // nothing added; points that are not finite are left out.
    void appendReportsWhatChanged()
    {
        MapPolyline line(std::vector<MapPoint>{{0, 0}, {10, 10}});
        const MapPoint more[] = {{20, 5}, {std::nan(""), 3}, {15, 30}};
        QCOMPARE(line.append(more, 3), std::optional(QRectF(QPointF(10, 5), QPointF(20, 30))));
        QCOMPARE(line.pointCount(), std::size_t(4));
        QCOMPARE(line.boundingMapRect(), QRectF(QPointF(0, 0), QPointF(20, 30)));
        QCOMPARE(line.append(more + 1, 1), std::nullopt);
        QCOMPARE(line.append(nullptr, 0), std::nullopt);
        MapPolyline empty{std::vector<MapPoint>()};
        QCOMPARE(empty.append(more, 1), std::optional(QRectF(QPointF(20, 5), QPointF(20, 5))));
        QCOMPARE(empty.boundingMapRect(), QRectF(QPointF(20, 5), QPointF(20, 5)));
    }

    // The coarse copies of a long line grow at their tail with it, and stay within half a pixel of the
    // line where they are used, also once the line has grown far past the size they were made at.
    void coarseCopiesFollowAppends()
    {
        // A walk that turns at every scale, so a longer line needs coarser copies than a short one.
        std::vector<MapPoint> points;
        std::mt19937 random(5);
        std::uniform_real_distribution<double> turn(-0.6, 0.6);
        double heading = 0.0;
        MapPoint at{0.0, 0.0};
        for (int i = 0; i < 400000; ++i) {
            points.push_back(at);
            heading += turn(random);
            at = {at.x + 10.0 * std::cos(heading), at.y + 10.0 * std::sin(heading)};
        }
        const std::size_t start = MapPolyline::kCoarseCopiesFrom + 5000;
        MapPolyline line(std::vector<MapPoint>(points.begin(), points.begin() + start));
        const double scale = 0.002;
        QVERIFY(line.detailForScale(scale).count < start / 20);
        const std::size_t copiesAtStart = line.coarseCopyCount();
        for (std::size_t from = start; from < points.size(); from += 7)
            line.append(points.data() + from, std::min<std::size_t>(7, points.size() - from));
        QCOMPARE(line.pointCount(), points.size());
        QVERIFY2(line.coarseCopyCount() > copiesAtStart, "coarser copies are added as the line grows");

        const MapPolyline atOnce(points);
        for (const double at : {scale, scale / 16, scale / 256}) {
            const MapPolyline::Detail coarse = line.detailForScale(at);
            // Not more than twice the copy made at once, or a few thousand points where that one is smaller.
            QVERIFY2(coarse.count <= std::max<std::size_t>(atOnce.detailForScale(at).count * 2, 4000),
                     qPrintable(QStringLiteral("%1 points at scale %2").arg(coarse.count).arg(at)));
            QCOMPARE(coarse.points[0], points.front());
            QCOMPARE(coarse.points[coarse.count - 1], points.back());
            std::vector<QPointF> drawn;
            for (std::size_t i = 0; i < coarse.count; ++i)
                drawn.push_back(QPointF(coarse.points[i].x, coarse.points[i].y) * at);
            for (std::size_t i = 0; i < points.size(); i += 397)
                QVERIFY(distanceToLine(QPointF(points[i].x, points[i].y) * at, drawn) <= 0.5 + 1e-9);
            // Each run's bounds hold its points (up to the rounding of a rectangle's width and height), or
            // the renderer would skip a run that is in view.
            for (std::size_t i = 0; i < coarse.count; ++i) {
                const QRectF bounds = coarse.chunkBounds[i / MapPolyline::kChunkSize].adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
                QVERIFY(bounds.contains(QPointF(coarse.points[i].x, coarse.points[i].y)));
            }
        }
    }

    // A still frame and a pan within the margin draw the kept build again, moved, and look as a new build
    // would; another scale, a changed line or a pan past the margin build again.
    void rendererKeepsItsBuildForStillAndPannedFrames()
    {
        std::vector<MapPoint> points;
        for (int i = 0; i < 4000; ++i)
            points.push_back({std::fmod(i * 7.3, 400.0) + (i / 1000) * 13.0, std::fmod(i * 3.1, 300.0) + (i % 7)});
        const QPen pen(Qt::red, 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QRectF view(0, 0, 320, 240);
        const auto frame = [&](PolylineRenderer &renderer, QPointF offset, quint64 revision = 1, double scale = 1.0) {
            QImage image(view.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.paint(painter, {points.data(), points.size(), nullptr, 0, revision}, {scale, offset}, view, pen);
            return image;
        };
        const auto differing = [](const QImage &a, const QImage &b) {
            int count = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x)
                    count += a.pixel(x, y) != b.pixel(x, y);
            }
            return count;
        };
        PolylineRenderer kept;
        frame(kept, {-40, -30});
        QCOMPARE(kept.buildCount(), quint64(1));
        frame(kept, {-40, -30});
        QCOMPARE(kept.buildCount(), quint64(1));
        const QImage panned = frame(kept, {-40 + 120, -30 - 90});
        QCOMPARE(kept.buildCount(), quint64(1));
        PolylineRenderer fresh;
        const QImage built = frame(fresh, {-40 + 120, -30 - 90});
        QVERIFY2(differing(panned, built) < view.width() * view.height() / 200,
                 qPrintable(QString::number(differing(panned, built))));

        frame(kept, {-40 + 120 + PolylineRenderer::kBuildMargin, -30});
        QCOMPARE(kept.buildCount(), quint64(2));
        frame(kept, {-40, -30}, 2);
        QCOMPARE(kept.buildCount(), quint64(3));
        frame(kept, {-40, -30}, 2, 0.5);
        QCOMPARE(kept.buildCount(), quint64(4));
    }

    // A line that grows between frames: the kept build takes the new points instead of building anew,
    // and holds exactly what a build of the whole line holds: across pans, at the scale of a coarse copy
    // (whose last point an append may replace), and after another line's build took the grid of drawn
    // pixels (which makes it build anew once).
    void aGrowingLineIsDrawnAsOneBuiltWhole_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("scale");
        QTest::newRow("own points") << 3000 << 1.0;
        QTest::newRow("coarse copy") << 60000 << 0.02;
    }

    void aGrowingLineIsDrawnAsOneBuiltWhole()
    {
        QFETCH(int, start);
        QFETCH(double, scale);
        constexpr int kSteps = 300;
        constexpr int kOtherLineAt = 150;
        // A walk that turns and runs over itself within 100 pixels of where it started, in the view.
        std::vector<MapPoint> points;
        std::mt19937 random(3);
        std::uniform_real_distribution<double> turn(-0.8, 0.8);
        double heading = 0.0;
        MapPoint at{0.0, 0.0};
        for (int i = 0; i < start + kSteps * 7; ++i) {
            points.push_back(at);
            heading += std::hypot(at.x, at.y) * scale > 100.0 ? 0.5 : turn(random);
            at = {at.x + 10.0 * std::cos(heading), at.y + 10.0 * std::sin(heading)};
        }
        MapPolyline line(std::vector<MapPoint>(points.begin(), points.begin() + start));
        QCOMPARE(line.detailForScale(scale).count < line.pointCount(), scale < 1.0);

        const QRectF view(0, 0, 320, 240);
        const QPen pen(Qt::red, 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const double margin = pen.widthF() / 2.0 + 1.0 + PolylineRenderer::kBuildMargin;
        const QPointF centre(160.0, 120.0);
        QImage image(view.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        PolylineRenderer kept;
        struct Frame
        {
            std::vector<MapPoint> line;   // what the renderer was given
            QPointF builtAt;              // the offset of its last build
            std::vector<QPointF> points;
            std::vector<std::size_t> runs;
        };
        std::vector<Frame> frames;
        QPointF builtAt;
        std::size_t count = std::size_t(start);
        for (int step = 0; step < kSteps; ++step) {
            if (step > 0) {
                const std::size_t more = 1 + std::size_t(step) % 7;
                line.append(points.data() + count, more);
                count += more;
            }
            if (step == kOtherLineAt) {
                PolylineRenderer other;
                other.build({points.data(), 100}, {1.0, {}}, view, 1.0);
            }
            const QPointF offset = centre - QPointF(points.front().x, points.front().y) * scale
                                   + QPointF(step % 40, -(step % 30));
            const MapPolyline::Detail detail = line.detailForScale(scale);
            const quint64 builds = kept.buildCount();
            QPainter painter(&image);
            kept.paint(painter,
                       {detail.points, detail.count, detail.chunkBounds, MapPolyline::kChunkSize, line.revision(),
                        detail.lineage, detail.settled},
                       {scale, offset}, view, pen);
            if (kept.buildCount() != builds)
                builtAt = offset;
            frames.push_back({std::vector<MapPoint>(detail.points, detail.points + detail.count), builtAt,
                              kept.screenPoints(), kept.runStarts()});
        }
        QCOMPARE(kept.buildCount(), quint64(2));
        QCOMPARE(kept.growthCount(), quint64(kSteps - 2));
        for (const Frame &frame : frames) {
            PolylineRenderer whole;
            whole.build({frame.line.data(), frame.line.size()}, {scale, frame.builtAt},
                        view.adjusted(-margin, -margin, margin, margin));
            QCOMPARE(frame.points, whole.screenPoints());
            QCOMPARE(frame.runs, whole.runStarts());
        }
    }

    // Far beyond the view a segment is cut at the guard band, so the rasteriser never sees huge numbers.
    void rendererCutsFarSegments()
    {
        const std::vector<MapPoint> points{{50, 50}, {5e8, 50}};
        PolylineRenderer renderer;
        renderer.build({points.data(), points.size()}, {1.0, {}}, QRectF(0, 0, 100, 100), 1.0);
        QCOMPARE(renderer.screenPoints().size(), std::size_t(2));
        QCOMPARE(renderer.screenPoints().back(), QPointF(100 + PolylineRenderer::kGuard, 50));
    }
};

VG_TEST(MapOverlaysTest)
#include "MapOverlaysTest.moc"
