#include "WaitingOverlay.h"

#include "Spinner.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kMargin = 20;
constexpr int kSpacing = 8;
constexpr int kMaxTextWidth = 200;

// Labels show plain text, centred, wrapped and white.
QLabel *makeLabel(QWidget *parent, int pixelSize, bool bold)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

// A dark rounded box holding a spinner, a label and optional details, laid over a host view. addTo
// parents it on that view, and an event filter keeps its size matching the view. Showing and
// hiding fade an opacity effect; a hide completes in finishHide, either when the fade ends or at
// once, which stops the spinner, hides the widget and emits wasHidden. boxRect sizes the box from
// the visible parts, and layOut stacks them in it.
WaitingOverlay::WaitingOverlay(QWidget *view)
    : QWidget(nullptr)
    , m_spinner(new Spinner(this))
    , m_label(makeLabel(this, 16, true))
    , m_details(makeLabel(this, 12, true))
    , m_effect(new QGraphicsOpacityEffect(this))
    , m_fade(m_effect, "opacity")
{
    m_spinner->resize(37, 37);
    m_spinner->setColor(Qt::white);
    m_details->hide();
    // The opacity effect starts fully transparent, so the first show fades in from 0.
    m_effect->setOpacity(0.0);
    setGraphicsEffect(m_effect);
    setAnimationDuration(std::chrono::milliseconds(300));
    // A finished fade hides the widget only if no show has come since.
    connect(&m_fade, &QPropertyAnimation::finished, this, [this] {
        if (!m_showing)
            finishHide();
    });
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { hideAnimated(true); });
    QWidget::hide();
    if (view)
        addTo(view);
}

void WaitingOverlay::addTo(QWidget *view)
{
    // Adding to the same view again does nothing. Otherwise the filter moves from the old view to
    // the new one.
    if (m_view == view)
        return;
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    setParent(view);
    if (!view)
        return;
    view->installEventFilter(this);
    // Covers the whole view and is raised above its other children.
    setGeometry(view->rect());
    raise();
}

void WaitingOverlay::setLabelText(const QString &text)
{
    m_label->setText(text);
    layOut();
}

QString WaitingOverlay::labelText() const
{
    return m_label->text();
}

void WaitingOverlay::setDetailsText(const QString &text)
{
    m_details->setText(text);
    // Empty details are hidden, and boxRect and layOut then treat them as absent.
    m_details->setVisible(!text.isEmpty());
    layOut();
}

QString WaitingOverlay::detailsText() const
{
    return m_details->text();
}

void WaitingOverlay::setOpacity(qreal opacity)
{
    // Out-of-range values are clamped; for example, 1.5 becomes 1 and -0.2 becomes 0.
    m_opacity = qBound(0.0, opacity, 1.0);
    update();
}

void WaitingOverlay::setSquare(bool square)
{
    m_square = square;
    layOut();
}

void WaitingOverlay::setAnimationDuration(std::chrono::milliseconds duration)
{
    m_fade.setDuration(int(duration.count()));
}

void WaitingOverlay::showAnimated(bool animated)
{
    // A show cancels a hide armed by hideAfter.
    m_hideTimer.stop();
    m_showing = true;
    m_spinner->startAnimating();
    layOut();
    QWidget::show();
    raise();
    fadeTo(1.0, animated);
}

void WaitingOverlay::hideAnimated(bool animated)
{
    m_hideTimer.stop();
    // A hide while not showing is ignored, so a second hide during a fade-out does not emit
    // wasHidden twice.
    if (!m_showing)
        return;
    m_showing = false;
    fadeTo(0.0, animated);
}

void WaitingOverlay::hideAfter(std::chrono::milliseconds delay)
{
    m_hideTimer.start(delay);
}

void WaitingOverlay::fadeTo(qreal opacity, bool animated)
{
    // Stopping a running fade lets the next one start from the current opacity. For example, a
    // hide halfway through a fade-in fades out from about 0.5.
    m_fade.stop();
    // With no animation or a zero duration, the opacity jumps at once, and a hide finishes right
    // away.
    if (!animated || m_fade.duration() <= 0) {
        m_effect->setOpacity(opacity);
        if (!m_showing)
            finishHide();
        return;
    }
    m_fade.setStartValue(m_effect->opacity());
    m_fade.setEndValue(opacity);
    m_fade.start();
}

void WaitingOverlay::finishHide()
{
    m_spinner->stopAnimating();
    QWidget::hide();
    Q_EMIT wasHidden();
}

QRect WaitingOverlay::boxRect() const
{
    // The text width is that of the widest label that has text.
    const int textWidth = qMax(m_label->text().isEmpty() ? 0 : m_label->sizeHint().width(),
                               m_details->isHidden() ? 0 : m_details->sizeHint().width());
    // The content width is capped at 200 pixels but is never narrower than the spinner. For
    // example, a 300-pixel label wraps at 200, making the box 240 wide.
    const int contentWidth = qMax(m_spinner->width(), qMin(textWidth, kMaxTextWidth));
    int contentHeight = m_spinner->height();
    if (!m_label->text().isEmpty())
        contentHeight += kSpacing + m_label->heightForWidth(contentWidth);
    if (!m_details->isHidden())
        contentHeight += kSpacing / 2 + m_details->heightForWidth(contentWidth);
    QSize box(contentWidth + 2 * kMargin, contentHeight + 2 * kMargin);
    if (m_square)
        box = QSize(qMax(box.width(), box.height()), qMax(box.width(), box.height()));
    QRect rect(QPoint(), box);
    rect.moveCenter(this->rect().center());
    return rect;
}

void WaitingOverlay::layOut()
{
    const QRect box = boxRect();
    const int contentWidth = box.width() - 2 * kMargin;
    int contentHeight = m_spinner->height();
    // Heights are measured at the box's own inner width. For a square box that width can be wider
    // than the one boxRect measured.
    const int labelHeight = m_label->text().isEmpty() ? 0 : m_label->heightForWidth(contentWidth);
    const int detailsHeight = m_details->isHidden() ? 0 : m_details->heightForWidth(contentWidth);
    if (labelHeight)
        contentHeight += kSpacing + labelHeight;
    if (detailsHeight)
        contentHeight += kSpacing / 2 + detailsHeight;
    // The spinner, label and details are stacked as one block centred down the box.
    int y = box.center().y() - contentHeight / 2;
    m_spinner->move(box.center().x() - m_spinner->width() / 2, y);
    y += m_spinner->height() + kSpacing;
    // Without text the label gets zero height but still keeps its place in the stacking.
    m_label->setGeometry(box.left() + kMargin, y, contentWidth, labelHeight);
    y += labelHeight + kSpacing / 2;
    m_details->setGeometry(box.left() + kMargin, y, contentWidth, detailsHeight);
    update();
}

bool WaitingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Follows the view's size as it is resized.
    if (watched == m_view && event->type() == QEvent::Resize)
        setGeometry(m_view->rect());
    return QWidget::eventFilter(watched, event);
}

void WaitingOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only the box is dark; the rest of the overlay is transparent but still takes presses.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, float(m_opacity)));
    painter.drawRoundedRect(boxRect(), 10, 10);
}

void WaitingOverlay::mousePressEvent(QMouseEvent *event)
{
    // Accepted presses stop here, so the covered view gets none.
    event->accept();
}

void WaitingOverlay::resizeEvent(QResizeEvent *)
{
    layOut();
}
