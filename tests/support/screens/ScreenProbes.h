#pragma once

#include "AlertBox.h"
#include "NoticeOverlay.h"
#include "TipAnimationView.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>

// What a screen shows the user beside its own widgets: alert boxes, notices and banners.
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

// The texts of the notices showing over view.
inline QStringList notices(const QWidget *view)
{
    QStringList texts;
    for (const NoticeOverlay *notice : view->findChildren<NoticeOverlay *>())
        texts.append(notice->text());
    return texts;
}

// The titles of the banners (tip views) inside view.
inline QStringList banners(const QWidget *view)
{
    QStringList titles;
    for (const TipAnimationView *tip : view->findChildren<TipAnimationView *>())
        titles.append(tip->lblTitle()->text());
    return titles;
}

} // namespace ScreenProbes
