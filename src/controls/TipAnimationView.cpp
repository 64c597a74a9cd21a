/*
 * Moves a banner through two slides with one QVariantAnimation and two single-shot timers.
 * Construction starts the "go" slide. When it ends, the hold timer starts, and its timeout starts
 * the "back" slide, whose end hides and deletes the banner. A removal timer started at
 * construction deletes the banner anyway after Timing::removal. Timing is one value for the whole
 * file, copied by each constructor, so setTiming affects only banners made afterwards.
 */
#include "TipAnimationView.h"

#include <QLabel>

namespace {

// Shared by all banners; each copies it when it is built.
TipAnimationView::Timing g_timing;

const QString kGo = QStringLiteral("go");
const QString kBack = QStringLiteral("back");

} // namespace

void TipAnimationView::setTiming(const Timing &timing)
{
    g_timing = timing;
}

TipAnimationView::Timing TipAnimationView::timing()
{
    return g_timing;
}

TipAnimationView::TipAnimationView(const QRect &frame, bool isToDown, const QString &title, const QColor &bgColor,
                                   QWidget *parent)
    : QWidget(parent)
    , m_lblTitle(new QLabel(this))
    , m_isDown(isToDown)
{
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, bgColor);
    setPalette(colours);
    // Taps pass through the banner to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lblTitle->setGeometry(rect());
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = m_lblTitle->font();
    font.setPixelSize(18);
    font.setBold(true);
    m_lblTitle->setFont(font);
    m_lblTitle->setText(title);

    const Timing timing = g_timing;
    m_slide.setDuration(static_cast<int>(timing.move.count()));
    // Each step of the animation moves only y; x stays where it is.
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { move(x(), value.toInt()); });
    // The animation reached its end value, so stop gets finished as true together with the current
    // slide's ID.
    connect(&m_slide, &QVariantAnimation::finished, this, [this] { stop(m_animationID, true); });
    m_hold.setSingleShot(true);
    m_hold.setInterval(timing.hold);
    // The back slide moves by the opposite of the go slide: up for a banner that came down.
    connect(&m_hold, &QTimer::timeout, this, [this] { slide(kBack, m_isDown ? -height() : height()); });
    m_removal.setSingleShot(true);
    m_removal.setInterval(timing.removal);
    connect(&m_removal, &QTimer::timeout, this, [this] {
        hide();
        deleteLater();
    });
    // This timer runs apart from the slides, so a banner whose slides never end still goes after
    // removal milliseconds (3000 by default).
    m_removal.start();

    if (parent)
        show();
    start();
}

TipAnimationView *TipAnimationView::showOn(QWidget *parent, const QString &title)
{
    // kListFrame sits 34 px above the parent's top, so a downward slide of its own 34 px height
    // brings it to y 0.
    QRect frame = kListFrame;
    if (parent && parent->width() > 0)
        frame.setWidth(parent->width());
    auto *tip = new TipAnimationView(frame, true, title, kListColor, parent);
    // Raised above its siblings so the parent's other children do not cover it.
    tip->raise();
    return tip;
}

void TipAnimationView::start()
{
    slide(kGo, m_isDown ? height() : -height());
}

void TipAnimationView::back()
{
    m_hold.start();
}

void TipAnimationView::slide(const QString &animationID, int dy)
{
    // Recorded before the animation restarts, so the finished handler reports the slide that just
    // ran.
    m_animationID = animationID;
    m_slide.stop();
    // The slide starts from the current y: from kListFrame, go runs from -34 to 0 and back runs
    // from 0 to -34.
    m_slide.setStartValue(y());
    m_slide.setEndValue(y() + dy);
    m_slide.start();
}

void TipAnimationView::stop(const QString &animationID, bool finished)
{
    if (!finished)
        return;
    Q_EMIT animationStopped(animationID);
    if (animationID == kGo) {
        back();
    } else if (animationID == kBack) {
        // The slides ended normally, so the fallback removal timer is no longer needed.
        m_removal.stop();
        hide();
        deleteLater();
    }
}
