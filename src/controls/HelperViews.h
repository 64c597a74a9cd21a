#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class Feedback;
class LoadingCell;
class QLabel;
class QPushButton;
class QWidget;
class WaitingOverlay;

// Helper's waiting overlays, notices and small view factories. Main thread only.
namespace Helper {

// Adds hud to view (box opacity 0.64, square) with the label text and shows it animated;
// the caller hides it.
void showHUD(const QString &text, QWidget *view, WaitingOverlay *hud);
void showHUD(const QString &text, const QString &subtitle, QWidget *view, WaitingOverlay *hud);

// A notice with "Checkmark" (success) or "cha" and the text, centred on parentView; once its presentation
// is over it is removed and completion runs. Without a view only completion runs, on the next turn of the
// event loop; when the view goes away during the presentation, completion does not run.
void showNotify(bool success, const QString &text, QWidget *parentView, std::function<void()> completion = {});

struct NoticeTiming
{
    std::chrono::milliseconds shown{1000};
    std::chrono::milliseconds fade{500};
};
// How long notices stay and fade (tests shorten them).
void setNoticeTiming(NoticeTiming timing);
NoticeTiming noticeTiming();

// The notice "bad_netword" over the window, when the last check saw a network and a check now sees none.
void showNetworkError();

// The last row of a paged list: the table's own load-more row, made on first use. loadingString is not
// shown. The row is a child of the table until the caller places it.
LoadingCell *getLoadMoreCell(QWidget *table, const QString &loadingString, bool isLoading, bool isLoadOver,
                             const QColor &textColor, qreal defaultCellHeight);

// A new view of frame for the background of a selected row: "cell_back_gray" as a pattern, or green.
QWidget *getCellSelectedView(const QRect &frame, bool isBlack);

// The shadow under the navigation bar.
void shadowNavBar(QWidget *view);

// The folder of the picture disk cache; downloads of pictures (home banners) keep their answers there
// through a QNetworkDiskCache of their own.
QString pictureCacheDir();
// True when the disk cache holds a decodable picture for address; then imageView shows it. Nothing is
// downloaded. sizeInKB is accepted and unused: the disk cache has no memory layer to bound.
bool downloadImageFromCache(const QString &address, QLabel *imageView, int sizeInKB);

// Opens the feedback screen over screen's window; it deletes itself when closed.
Feedback *showFeedback(QWidget *screen);

QLabel *getTitleView(const QString &text, bool isFirstVC);
QPushButton *getMetroBackItemView();
// The flat 44 x 40 magnifier of the lists' navigation bars ("searchItem").
QPushButton *makeSearchBarButton(QWidget *parent);

// "r,g,b" (decimal numbers, 0 to 255) as an opaque colour; none with fewer than three parts.
std::optional<QColor> getColorByString(const QString &text);

} // namespace Helper
