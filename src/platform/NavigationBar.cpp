/*
 * Paints a navigation bar and lays out what the current NavigationItem supplies: left and right
 * buttons, a custom title view, or a text title. setItem() follows the item's changed and
 * destroyed signals, and each leads to refresh(). refresh() gathers the item's widgets and calls
 * layOut(). layOut() places everything in the bar band, below the status strip when that is shown,
 * and fits the title text between the buttons.
 */
#include "NavigationBar.h"

#include "NavigationItem.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kSideMargin = 5;
constexpr int kTitleSpacing = 6;

QSize displaySize(const QWidget *widget)
{
    // A widget sized by its maker keeps that size; others take what they ask for.
    return widget->testAttribute(Qt::WA_Resized) ? widget->size() : widget->sizeHint();
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
{
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    // The title starts from the label's own font at 17 px bold, and setTitleTextAttributes()
    // replaces the whole set.
    m_titleAttributes.font = m_title->font();
    m_titleAttributes.font.setPixelSize(17);
    m_titleAttributes.font.setBold(true);
    applyTitleAttributes();
    // Full height until setStatusStripVisible(false) shrinks it to the bar alone.
    setFixedHeight(kHeight);
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::setItem(NavigationItem *item)
{
    // Setting the same item again just re-reads it.
    if (m_item == item) {
        refresh();
        return;
    }
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item) {
        connect(item, &NavigationItem::changed, this, &NavigationBar::refresh);
        // Destruction of the item also triggers a refresh.
        connect(item, &QObject::destroyed, this, &NavigationBar::refresh);
    }
    refresh();
}

void NavigationBar::setBackgroundImage(const QPixmap &picture)
{
    m_background = picture;
    update();
}

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void NavigationBar::setTintColor(const QColor &color)
{
    // paintEvent does not read this colour, so no repaint is needed.
    m_tint = color;
}

void NavigationBar::setStatusStripVisible(bool visible)
{
    m_statusStrip = visible;
    setFixedHeight(visible ? kHeight : kBarHeight);
    layOut();
}

void NavigationBar::setTitleTextAttributes(const TitleTextAttributes &attributes)
{
    m_titleAttributes = attributes;
    applyTitleAttributes();
    layOut();
}

QString NavigationBar::titleText() const
{
    // Empty while a title view replaces the label.
    return m_title->isHidden() ? QString() : m_titleFull;
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A background picture, when set, is stretched over the whole bar and the tint is not drawn.
    if (m_background.isNull())
        painter.fillRect(rect(), m_barTint);
    else
        painter.drawPixmap(rect(), m_background);
}

void NavigationBar::resizeEvent(QResizeEvent *)
{
    layOut();
}

void NavigationBar::refresh()
{
    NavigationItem *item = m_item;
    // Each slot gets the item's widget, or null when there is no item.
    m_left.take(item ? item->leftBarButtonItem() : nullptr, this);
    m_right.take(item ? item->rightBarButtonItem() : nullptr, this);
    m_titleView.take(item ? item->titleView() : nullptr, this);
    m_titleFull = item ? item->title() : QString();
    // The text label shows only when no title view is set.
    m_title->setVisible(!m_titleView.widget());
    layOut();
}

void NavigationBar::layOut()
{
    const QRect bar(0, m_statusStrip ? kStatusBarHeight : 0, width(), kBarHeight);
    int leftExtent = 0;
    int rightExtent = 0;
    if (QWidget *left = m_left.widget()) {
        const QSize size = displaySize(left);
        // center() of an even-height rect is one pixel high, because bottom() is top + height − 1,
        // and +1 restores the middle. Example: a 30-high button on a 44 band at y 0 sits at 21 −
        // 15 + 1 = 7, which leaves 7 pixels above and 7 below.
        left->setGeometry(kSideMargin, bar.center().y() - size.height() / 2 + 1, size.width(), size.height());
        leftExtent = kSideMargin + size.width();
    }
    if (QWidget *right = m_right.widget()) {
        const QSize size = displaySize(right);
        // bar.right() + 1 equals the width, so the button ends kSideMargin from the right edge.
        right->setGeometry(bar.right() + 1 - kSideMargin - size.width(), bar.center().y() - size.height() / 2 + 1,
                           size.width(), size.height());
        rightExtent = kSideMargin + size.width();
    }
    if (QWidget *view = m_titleView.widget()) {
        QSize size = displaySize(view);
        // Clamped so the title view never exceeds the bar's width or band height.
        size.setWidth(qMin(size.width(), width()));
        size.setHeight(qMin(size.height(), kBarHeight));
        view->setGeometry(bar.center().x() - size.width() / 2 + 1, bar.center().y() - size.height() / 2 + 1,
                          size.width(), size.height());
    }
    // The title is centred on the bar when it fits between the wider button and its mirror; otherwise it
    // moves off centre, as near the middle as the buttons allow, and only what that room cannot hold is elided.
    const QFontMetrics metrics(m_title->font());
    // Room symmetric about the middle. Example: width 320 with a left extent of 55 and none on the
    // right gives 320 − 2 × (55 + 6) = 198.
    const int centred = qMax(0, width() - 2 * (qMax(leftExtent, rightExtent) + kTitleSpacing));
    const int textWidth = metrics.horizontalAdvance(m_titleFull);
    if (textWidth <= centred) {
        // The label spans the whole symmetric room, and its centre alignment keeps the text in the
        // middle of the bar.
        m_title->setGeometry((width() - centred) / 2, bar.top(), centred, bar.height());
    } else {
        const int roomLeft = leftExtent + kTitleSpacing;
        const int room = qMax(0, width() - rightExtent - kTitleSpacing - roomLeft);
        const int titleWidth = qMin(textWidth, room);
        // Example: width 320, left 55, right 105, text 200. Then roomLeft is 61, room is 320 − 105
        // − 6 − 61 = 148, and titleWidth is 148. x = qBound(61, 86, 61) = 61, the only position
        // that fits.
        const int x = qBound(roomLeft, (width() - titleWidth) / 2, roomLeft + room - titleWidth);
        m_title->setGeometry(x, bar.top(), titleWidth, bar.height());
    }
    // Eliding to the label's final width shows the whole text whenever it fits.
    m_title->setText(metrics.elidedText(m_titleFull, Qt::ElideRight, m_title->width()));
}

void NavigationBar::applyTitleAttributes()
{
    m_title->setFont(m_titleAttributes.font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, m_titleAttributes.color);
    m_title->setPalette(palette);
    // A shadow is drawn only for a colour that is not fully transparent and a non-zero offset.
    const bool shadow = m_titleAttributes.shadowColor.alpha() > 0 && !m_titleAttributes.shadowOffset.isNull();
    if (!shadow) {
        m_title->setGraphicsEffect(nullptr);
        return;
    }
    // A new effect each time. Installing it makes the label delete the one before, and passing
    // null above removes it the same way.
    auto *effect = new QGraphicsDropShadowEffect(m_title);
    // Zero blur gives a hard-edged shadow.
    effect->setBlurRadius(0);
    effect->setColor(m_titleAttributes.shadowColor);
    effect->setOffset(m_titleAttributes.shadowOffset);
    m_title->setGraphicsEffect(effect);
}
