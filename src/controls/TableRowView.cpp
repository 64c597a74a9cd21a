/*
 * A fixed-height row widget that places an image, a text label, a detail label and an accessory
 * itself, with no layout manager. Every setter that changes content or size calls layOut, which
 * first reserves the left and right edges and then splits what is left according to the style.
 * Presses are handled by the row itself, because its labels pass mouse events through. A press
 * shows the selected background and a release near the press emits tapped. paintEvent draws the
 * chevron only when no accessory widget takes its place.
 */
#include "TableRowView.h"

#include "Images.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The chevron's size, used both to draw it and to reserve its space in layOut.
constexpr int kChevronWidth = 8;
constexpr int kChevronHeight = 13;
constexpr int kGap = 10;

} // namespace

// Builds a white row of the given height. The Default style hides the detail label; Subtitle puts
// a smaller detail under a bottom-aligned text, so the two meet near the middle.
TableRowView::TableRowView(Style style, int height, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_imageView(new QLabel(this))
    , m_textLabel(new QLabel(this))
    , m_detailTextLabel(new QLabel(this))
{
    setFixedHeight(height);
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    m_imageView->setFixedSize(kImageSide, kImageSide);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageView->hide();
    for (QLabel *label : {m_textLabel, m_detailTextLabel}) {
        // Rows show service data: never as rich text.
        label->setTextFormat(Qt::PlainText);
        // Labels pass mouse events through, so presses on them reach the row's own handlers.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette detail = m_detailTextLabel->palette();
    detail.setColor(QPalette::WindowText, QColor(142, 142, 147));
    m_detailTextLabel->setPalette(detail);
    // Default shows only the text; the other styles show the detail as well.
    m_detailTextLabel->setVisible(style != Default);
    if (style == Subtitle) {
        m_detailTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont small = m_detailTextLabel->font();
        small.setPixelSize(12);
        m_detailTextLabel->setFont(small);
        m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
}

void TableRowView::setText(const QString &text)
{
    m_textLabel->setText(text);
    layOut();
}

QString TableRowView::text() const
{
    return m_textLabel->text();
}

void TableRowView::setDetailText(const QString &text)
{
    m_detailTextLabel->setText(text);
    layOut();
}

QString TableRowView::detailText() const
{
    return m_detailTextLabel->text();
}

void TableRowView::setImage(const QString &name)
{
    // An empty name, or a name with no path, yields a null pixmap without asking for the image.
    const QPixmap picture = name.isEmpty() || Images::path(name).isEmpty()
                                ? QPixmap()
                                : Images::image(name, QSize(kImageSide, kImageSide));
    m_imageView->setPixmap(picture);
    // This visibility decides, through isVisibleTo, whether layOut reserves space for the image.
    m_imageView->setVisible(!picture.isNull());
    layOut();
}

bool TableRowView::hasImage() const
{
    // hasImage is true exactly when a non-null pixmap is set.
    return !m_imageView->pixmap().isNull();
}

void TableRowView::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    // Layout reserves or frees the chevron's space, and update draws or erases the chevron.
    layOut();
    update();
}

void TableRowView::setAccessoryView(QWidget *view)
{
    // Setting the same view again is a no-op, which keeps it from deleting the widget being set.
    if (m_accessoryView == view)
        return;
    // The earlier accessory is deleted; the QPointer is null if it was already destroyed, and
    // deleting null does nothing.
    delete m_accessoryView;
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layOut();
}

void TableRowView::setSelectedBackgroundView(QWidget *view)
{
    delete m_selectedBackground;
    m_selectedBackground = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Lowered under the labels and hidden until a press. resizeEvent keeps it covering the
        // whole row.
        view->lower();
        view->hide();
        view->setGeometry(rect());
    }
}

bool TableRowView::isHighlighted() const
{
    // isVisibleTo(this) reports the highlight even when the row itself is not on screen.
    return m_selectedBackground && m_selectedBackground->isVisibleTo(this);
}

void TableRowView::tap()
{
    if (!m_selectionEnabled)
        return;
    // The highlight is switched on and off within this call, so the row ends unhighlighted.
    setHighlighted(true);
    setHighlighted(false);
    Q_EMIT tapped();
}

void TableRowView::setHighlighted(bool highlighted)
{
    if (m_selectedBackground)
        m_selectedBackground->setVisible(highlighted);
}

void TableRowView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, or any press while selection is off, go to the base handler and no tap is
    // tracked.
    if (event->button() != Qt::LeftButton || !m_selectionEnabled) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    setHighlighted(true);
}

void TableRowView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a tracked press goes to the base handler.
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    setHighlighted(false);
    const QPoint at = event->position().toPoint();
    // A tap needs the release inside the row and within kTapSlop. For example, press (10,10) and
    // release (25,18) give a distance of 23, which is a drag, not a tap.
    if (rect().contains(at) && (at - m_pressPos).manhattanLength() <= kTapSlop)
        Q_EMIT tapped();
}

void TableRowView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The chevron is drawn only for DisclosureIndicator, and only when no accessory view replaces
    // it.
    if (m_accessoryType != DisclosureIndicator || m_accessoryView)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(199, 199, 204), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // Right-aligned and vertically centred. For example, a 320x44 row puts it at x = 297, y = 15.
    const int x = width() - kMargin - kChevronWidth;
    const int y = (height() - kChevronHeight) / 2;
    QPainterPath chevron;
    chevron.moveTo(x, y);
    chevron.lineTo(x + kChevronWidth, y + kChevronHeight / 2.0);
    chevron.lineTo(x, y + kChevronHeight);
    painter.drawPath(chevron);
}

void TableRowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_selectedBackground)
        m_selectedBackground->setGeometry(rect());
    layOut();
}

// Narrows the text area from both ends: the margin and the image on the left, the margin and the
// accessory widget or chevron on the right.
void TableRowView::layOut()
{
    int left = kMargin;
    if (m_imageView->isVisibleTo(this)) {
        m_imageView->move(left, (height() - kImageSide) / 2);
        left += kImageSide + kGap;
    }
    int right = width() - kMargin;
    if (m_accessoryView) {
        // The accessory gets its size hint, but never less than its minimum size.
        const QSize size = m_accessoryView->sizeHint().expandedTo(m_accessoryView->minimumSize());
        m_accessoryView->setGeometry(right - size.width(), (height() - size.height()) / 2, size.width(),
                                     size.height());
        right -= size.width() + kGap;
    } else if (m_accessoryType == DisclosureIndicator) {
        right -= kChevronWidth + kGap;
    }
    const int textWidth = m_textLabel->sizeHint().width();
    if (m_style == Value1) {
        // The text takes what the detail leaves, the detail at most two fifths of the row.
        const int available = qMax(0, right - left);
        const int detailWidth = m_detailTextLabel->text().isEmpty()
                                    ? 0
                                    : qMin(m_detailTextLabel->sizeHint().width() + kGap, available * 2 / 5);
        const int textPart = qMin(textWidth, available - detailWidth);
        m_textLabel->setGeometry(left, 0, textPart, height());
        const int detailLeft = left + textPart + kGap;
        m_detailTextLabel->setGeometry(detailLeft, 0, qMax(0, right - detailLeft), height());
    } else if (m_style == Subtitle) {
        // The upper half holds the text; the detail starts 2 px below the middle. For example, a
        // height of 60 gives a text band from 0 to 30 and a detail band 28 px tall from 32.
        const int half = height() / 2;
        m_textLabel->setGeometry(left, 0, qMax(0, right - left), half);
        m_detailTextLabel->setGeometry(left, half + 2, qMax(0, right - left), height() - half - 2);
    } else {
        // The Default style gives the text the whole remaining width.
        m_textLabel->setGeometry(left, 0, qMax(0, right - left), height());
    }
}
