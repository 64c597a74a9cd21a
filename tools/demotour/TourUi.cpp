#include "TourUi.h"

#include "GroupedTableView.h"
#include "NetworkActivity.h"
#include "ServiceClient.h"
#include "TableRowView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <optional>

namespace {

// Further than a swipe must go to count.
constexpr int kSwipeDistance = 120;

void press(QWidget *target, const QPoint &at)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void release(QWidget *target, const QPoint &at)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void sendKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

// A table rebuilt while it shows has its new rows hidden until a later turn of the loop, when they show where their
// layout puts them: until then a picture has the bare ground.
int shownRows(const GroupedTableView *table)
{
    int rows = 0;
    for (int section = 0; section < table->numberOfSections(); ++section) {
        for (int index = 0; index < table->numberOfRows(section); ++index) {
            if (!table->row(section, index)->isVisible())
                return 0;
            ++rows;
        }
    }
    return rows;
}

// The middle of a row, scrolled into sight; none for a row the view does not have.
std::optional<QPoint> rowCentre(QAbstractItemView *view, int row)
{
    if (!view || !view->model() || row < 0 || row >= view->model()->rowCount())
        return std::nullopt;
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

} // namespace

namespace TourUi {

QWidget *find(const QWidget *root, const QString &name)
{
    return root ? root->findChild<QWidget *>(name) : nullptr;
}

QWidget *findShown(const QString &name)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

bool isShown(const QWidget *widget)
{
    return widget && widget->isVisible();
}

bool tap(QWidget *widget)
{
    if (!widget)
        return false;
    const QPoint centre = widget->rect().center();
    QWidget *target = widget->childAt(centre);
    if (!target)
        target = widget;
    if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->click();
        return true;
    }
    const QPoint at = target->mapFrom(widget, centre);
    press(target, at);
    release(target, at);
    return true;
}

bool tapRow(QAbstractItemView *view, int row)
{
    const std::optional<QPoint> at = rowCentre(view, row);
    if (!at)
        return false;
    press(view->viewport(), *at);
    release(view->viewport(), *at);
    return true;
}

bool swipeRowLeft(QAbstractItemView *view, int row)
{
    const std::optional<QPoint> at = rowCentre(view, row);
    if (!at)
        return false;
    press(view->viewport(), *at);
    release(view->viewport(), *at - QPoint(kSwipeDistance, 0));
    return true;
}

void type(QWidget *widget, const QString &text)
{
    if (!widget)
        return;
    for (const QChar letter : text)
        sendKey(widget, letter.toUpper().unicode(), QString(letter));
}

void pressReturn(QWidget *widget)
{
    if (widget)
        sendKey(widget, Qt::Key_Return, QString());
}

void focus(QWidget *widget)
{
    if (!widget)
        return;
    widget->setFocus(Qt::MouseFocusReason);
    if (widget->hasFocus())
        return;
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &in);
}

int rowCount(const QWidget *view)
{
    if (const auto *table = qobject_cast<const GroupedTableView *>(view))
        return shownRows(table);
    const auto *items = qobject_cast<const QAbstractItemView *>(view);
    const int rows = items && items->model() ? items->model()->rowCount() : 0;
    // A view lays new rows out on a later turn of the loop; asking where the first one stands lays them out now,
    // so a picture taken at once shows them.
    if (rows > 0 && items->visualRect(items->model()->index(0, 0)).isEmpty())
        return 0;
    return rows;
}

bool networkIdle()
{
    return NetworkActivity::shared().count() == 0 && ServiceClient::sharedClient().requestsInFlight() == 0;
}

QList<QDialog *> openDialogs()
{
    QList<QDialog *> open;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            open.append(dialog);
    }
    return open;
}

void closeAlerts()
{
    for (QDialog *dialog : openDialogs())
        tap(find(dialog, QStringLiteral("alertButton0")));
}

} // namespace TourUi
