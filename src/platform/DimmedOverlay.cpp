/*
 * Shows borrowed content centred over a window on a dimmed backdrop. showContent takes the content
 * through m_content, watches the window for resizes, lays out and fades in. hideAnimated starts
 * the reverse fade. fadeEnded finishes either direction: it ends a Screen's appearance transition,
 * then either emits didShow, or hides, gives the content back and emits didHide. m_showing says
 * which end a fade reaches. finishFade forces a running fade to that end before any new show or
 * hide begins.
 */
#include "DimmedOverlay.h"

#include "Screen.h"
#include "TopWindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kFadeMilliseconds = 200;
constexpr int kCloseSize = 28;
constexpr qreal kBackdropAlpha = 0.5;

QSize contentSize(const QWidget *content)
{
    // Content that was never resized gets its size hint, at least 100 by 60.
    return content->testAttribute(Qt::WA_Resized) ? content->size() : content->sizeHint().expandedTo({100, 60});
}

Screen *asScreen(QWidget *widget)
{
    return qobject_cast<Screen *>(widget);
}

} // namespace

DimmedOverlay::DimmedOverlay(QWidget *parent)
    : QWidget(parent)
    , m_close(new QPushButton(QStringLiteral("\u2715"), this))
{
    // The overlay starts hidden. The plain QWidget::hide is used because hideAnimated works on the
    // panel's state.
    QWidget::hide();
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setFixedSize(kCloseSize, kCloseSize);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid white; border-radius: 14px;"
                                          " background: #202020; color: white; font-weight: bold; }"));
    connect(m_close, &QPushButton::clicked, this, [this] { hideAnimated(true); });
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(kFadeMilliseconds);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_level = value.toReal();
        update();
    });
    connect(&m_fade, &QVariantAnimation::finished, this, &DimmedOverlay::fadeEnded);
}

DimmedOverlay::~DimmedOverlay()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void DimmedOverlay::showContent(QWidget *content, bool animated, QWidget *window)
{
    // A fade still running is completed first, so content on its way out is given back before new
    // content is taken.
    finishFade();
    if (m_showing)
        hideAnimated(false);
    if (!window)
        window = TopWindow::current();
    if (!window || !content) {
        qCWarning(lcScreens) << "no window to show" << content << "over";
        // Content without a parent would be left with no owner, so it is scheduled for deletion.
        if (content && !content->parentWidget())
            content->deleteLater();
        return;
    }
    // Only one window is watched: switching windows removes the filter from the old one first.
    if (m_window != window) {
        leaveWindow();
        m_window = window;
        window->installEventFilter(this);
    }
    setParent(window);
    setGeometry(window->rect());
    m_content.take(content, this);
    m_close->setVisible(m_closeShown);
    layOut();
    // A Screen's view is loaded before the overlay shows, and its appearance transition begins
    // after show, together with the fade.
    if (Screen *screen = asScreen(content))
        screen->loadViewIfNeeded();
    m_showing = true;
    show();
    raise();
    if (Screen *screen = asScreen(content))
        screen->beginAppearanceTransition(true, animated);
    fade(true, animated);
}

void DimmedOverlay::hideAnimated(bool animated)
{
    finishFade();
    if (!m_showing)
        return;
    m_showing = false;
    if (Screen *screen = asScreen(m_content.widget()))
        screen->beginAppearanceTransition(false, animated);
    fade(false, animated);
}

QRect DimmedOverlay::panelRect() const
{
    QWidget *content = m_content.widget();
    return content ? content->geometry() : QRect();
}

void DimmedOverlay::setShowCloseButton(bool show)
{
    m_closeShown = show;
    m_close->setVisible(show && m_content.widget());
}

void DimmedOverlay::finishFade()
{
    if (!m_fading)
        return;
    m_fade.stop();
    fadeEnded();
}

void DimmedOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The backdrop's alpha follows the fade: halfway, an m_level of 0.5 gives 0.25.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(kBackdropAlpha * m_level)));
    // A light frame around content that brings no background of its own.
    if (QWidget *content = m_content.widget()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(content->geometry()).adjusted(-4, -4, 4, 4), 6, 6);
    }
}

void DimmedOverlay::mousePressEvent(QMouseEvent *event)
{
    // Presses on the content never reach here; on the backdrop they close the panel when allowed.
    if (m_tapOutside && m_showing && !panelRect().contains(event->position().toPoint()))
        hideAnimated(true);
    event->accept();
}

bool DimmedOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        // The overlay keeps covering the whole window and re-centres the content whenever the
        // window resizes.
        setGeometry(m_window->rect());
        layOut();
    }
    return QWidget::eventFilter(watched, event);
}

void DimmedOverlay::layOut()
{
    QWidget *content = m_content.widget();
    if (!content)
        return;
    // The content keeps at least a 10-pixel margin on each side. In a 320 by 480 overlay, a 400 by
    // 200 content is cut to 300 by 200 and placed at (10, 140).
    const QSize size = contentSize(content).boundedTo(this->size() - QSize(20, 20));
    content->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    // The close button is centred on the content's top-left corner.
    m_close->move(content->x() - kCloseSize / 2, content->y() - kCloseSize / 2);
    m_close->raise();
}

void DimmedOverlay::fade(bool in, bool animated)
{
    m_fading = true;
    // Without animation, the level jumps to its end and fadeEnded runs at once, still guarded by
    // m_fading.
    if (!animated || !Screen::animationsEnabled()) {
        m_level = in ? 1.0 : 0.0;
        fadeEnded();
        return;
    }
    m_fade.setDirection(in ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_fade.start();
}

void DimmedOverlay::fadeEnded()
{
    // The guard makes the end run once, whether finishFade or the animation's finished signal
    // comes first.
    if (!m_fading)
        return;
    m_fading = false;
    Screen *screen = asScreen(m_content.widget());
    if (m_showing) {
        m_level = 1.0;
        update();
        if (screen)
            screen->endAppearanceTransition();
        Q_EMIT didShow();
        return;
    }
    m_level = 0.0;
    if (screen)
        screen->endAppearanceTransition();
    QWidget::hide();
    // The content goes back only after the fade out, so it stays visible while the backdrop fades.
    m_content.giveBack();
    Q_EMIT didHide();
}

void DimmedOverlay::leaveWindow()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}
