#pragma once

#include <QList>
#include <QString>

class QAbstractItemView;
class QDialog;
class QWidget;

// How the tour finds the app's widgets (by the objectNames the screens give them) and what it does to them,
// as a finger or a keyboard would.
namespace TourUi {

// The first widget named name below root (searched from root's children down); none when there is none.
QWidget *find(const QWidget *root, const QString &name);
template <typename W>
W *find(const QWidget *root, const QString &name)
{
    return qobject_cast<W *>(find(root, name));
}
// A widget named name that shows, in any window: popovers, popups and alerts stand over the screens.
QWidget *findShown(const QString &name);
bool isShown(const QWidget *widget);

// A tap in the middle of widget: a button clicks; any other widget takes a press and a release there, on
// whichever of its children stands at that point. False when there is no widget.
bool tap(QWidget *widget);
// A tap on a row of view, scrolled into sight first.
bool tapRow(QAbstractItemView *view, int row);
// A swipe from the middle of a row to the left, far enough to count.
bool swipeRowLeft(QAbstractItemView *view, int row);
// Keys typed into widget one by one, and the return key.
void type(QWidget *widget, const QString &text);
void pressReturn(QWidget *widget);
// Gives widget the keyboard focus, told to it even while the window is not the active one.
void focus(QWidget *widget);

// The rows an item view or a grouped table shows, laid out (so a picture shows them); 0 for none, and while they
// are still on their way to the screen.
int rowCount(const QWidget *view);
// No request of the shared client is under way, those that show the activity indicator among them.
bool networkIdle();
// Alerts and other dialogs shown as windows of their own.
QList<QDialog *> openDialogs();
// Answers every open alert with its cancel button, or its first where it has none.
void closeAlerts();

} // namespace TourUi
