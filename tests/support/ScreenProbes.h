#pragma once

#include "AlertBox.h"
#include "NoticeOverlay.h"

#include <QApplication>
#include <QStringList>

// What a screen shows the user beside its own widgets: alert boxes and notices.
namespace ScreenProbes {

// The visible alert boxes, oldest first: top-level ones, then those inside a window.
inline QList<AlertBox *> openAlerts()
{
    QList<AlertBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<AlertBox *>(widget); box && box->isVisible())
            boxes.append(box);
    }
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *box = qobject_cast<AlertBox *>(widget); box && box->isVisible() && !boxes.contains(box))
            boxes.append(box);
    }
    return boxes;
}

inline QStringList alertMessages()
{
    QStringList messages;
    for (const AlertBox *box : openAlerts())
        messages.append(box->message());
    return messages;
}

inline void closeAlerts()
{
    for (AlertBox *box : openAlerts())
        box->clickButton(0);
}

inline QStringList notices(const QWidget *view)
{
    QStringList texts;
    for (const NoticeOverlay *notice : view->findChildren<NoticeOverlay *>())
        texts.append(notice->text());
    return texts;
}

} // namespace ScreenProbes
