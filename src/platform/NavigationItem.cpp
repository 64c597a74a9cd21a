#include "NavigationItem.h"

#include <QTimer>

namespace {

// How many items hold a widget, and whether an item adopted it: an adopted widget shared by two items dies
// when the last of them lets go of it.
constexpr const char *kUses = "vgNavigationItemUses";
constexpr const char *kOwner = "vgNavigationItemOwner";

int uses(const QWidget *widget)
{
    return widget->property(kUses).toInt();
}

} // namespace

NavigationItem::NavigationItem(QObject *parent)
    : QObject(parent)
{
}

NavigationItem::~NavigationItem()
{
    for (QPointer<QWidget> *slot : {&m_titleView, &m_left, &m_right}) {
        if (QWidget *widget = *slot)
            widget->setProperty(kUses, uses(widget) - 1);
    }
    // Owned widgets that a bar borrowed at this moment are deleted by the bar when it gives them back.
}

void NavigationItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    replace(m_titleView, view);
}

void NavigationItem::setLeftBarButtonItem(QWidget *widget)
{
    replace(m_left, widget);
}

void NavigationItem::setRightBarButtonItem(QWidget *widget)
{
    replace(m_right, widget);
}

void NavigationItem::replace(QPointer<QWidget> &slot, QWidget *widget)
{
    if (slot == widget)
        return;
    QPointer<QWidget> old = slot;
    slot = widget;
    if (widget) {
        widget->setProperty(kUses, uses(widget) + 1);
        if (!widget->parentWidget()) {
            if (!m_home)
                m_home = std::make_unique<QWidget>();
            widget->setParent(m_home.get());
            widget->setProperty(kOwner, QVariant::fromValue<QObject *>(this));
        }
    }
    if (old) {
        old->setProperty(kUses, uses(old) - 1);
        // Judged on the next turn of the loop: the old widget may be the button whose click is replacing it,
        // or the caller may set it again right away.
        QTimer::singleShot(0, this, [old] {
            if (old && uses(old) <= 0 && old->property(kOwner).value<QObject *>())
                old->deleteLater();
        });
    }
    Q_EMIT changed();
}
