#include "BannerOperations.h"
#include "FaultRows.h"
#include "ResidentMemory.h"
#include "Scrollboard.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QTest>

#include <optional>

// The banner's pictures come over HTTP from wherever the service points: an answer that trickles in or never
// ends must not hold a download or the memory.
class ScrollboardDownloadTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void picturesEndWithinTheirBounds_data()
    {
        QTest::addColumn<std::optional<SimFault>>("fault");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture") << std::optional<SimFault>() << true;
        QTest::newRow("trickle") << std::optional(SimFault::trickle(kFaultTrickleMs)) << false;
        QTest::newRow("endless") << std::optional(SimFault::endless()) << false;
        QTest::newRow("oversize") << std::optional(SimFault::oversize(Scrollboard::kMaxPictureBytes + 1)) << false;
    }
    void picturesEndWithinTheirBounds()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's quarantine keeps freed blocks resident; the bound is measured without it");
#endif
        QFETCH(std::optional<SimFault>, fault);
        QFETCH(bool, shown);
        // Half the default deadline: only a download that ignores the short one takes that long. A trickle that
        // ran to its end would show its picture.
        constexpr int kEndsWithinMs = Scrollboard::kPictureTimeoutMs / 2;
        ServiceSimulator simulator;
        QVERIFY(simulator.listen());
        const QString folder = QString::fromLatin1(BannerOperations::kPath);
        if (fault)
            simulator.scriptFault(folder, *fault);
        Scrollboard board(QRect(0, 0, 320, 129));
        // The short deadline for the faults only: a sound picture on a loaded machine must not race it.
        if (fault)
            board.setDownloadLimits({Scrollboard::kMaxPictureBytes, kFaultDeadlineMs});

        const qint64 before = residentBytes();
        const QString base = simulator.root().toString() + folder;
        board.setOnlyImgs({base + QStringLiteral("banner1.png"), base + QStringLiteral("banner2.png")});
        QCOMPARE(board.pendingDownloads(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(board.pendingDownloads(), 0, kEndsWithinMs);
        for (const QLabel *view : board.imageViews())
            QCOMPARE(!view->pixmap().isNull(), shown);
        const qint64 grown = residentBytes() - before;
        QVERIFY2(grown < 2 * Scrollboard::kMaxPictureBytes + (48LL << 20),
                 qPrintable(QString::number(grown >> 20) + QStringLiteral(" MB more")));
    }
};

VG_TEST(ScrollboardDownloadTest)
#include "ScrollboardDownloadTest.moc"
