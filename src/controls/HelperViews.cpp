/*
 * Free helpers for overlays, notices and small ready-made views, plus a picture-cache lookup and a
 * colour parser. The only shared state is the notice timing, read by every showNotify call.
 * Notices are created per call and delete themselves once presented. View factories return
 * parentless widgets the caller places and owns, except the load-more row, which is kept as a
 * child of its table for reuse.
 */
#include "HelperViews.h"

#include "AppConfig.h"
#include "AppPaths.h"
#include "CheckNetwork.h"
#include "Feedback.h"
#include "Images.h"
#include "LoadingCell.h"
#include "NoticeOverlay.h"
#include "Texts.h"
#include "TopWindow.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtNetwork/QNetworkDiskCache>

#include <memory>

namespace {

// A function-local static, created on first use. setNoticeTiming writes it and each showNotify
// reads it.
Helper::NoticeTiming &timing()
{
    static Helper::NoticeTiming current;
    return current;
}

// Searches the table's direct children by the reuse name first, then the viewport's, because an
// item view reparents shown widgets there.
LoadingCell *reusableCell(QWidget *table)
{
    if (auto *cell = table->findChild<LoadingCell *>(LoadingCell::reuseIdentifier, Qt::FindDirectChildrenOnly))
        return cell;
    // An item view moves the widgets it shows into its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(table))
        return area->viewport()->findChild<LoadingCell *>(LoadingCell::reuseIdentifier, Qt::FindDirectChildrenOnly);
    return nullptr;
}

} // namespace

namespace Helper {

void showHUD(const QString &text, QWidget *view, WaitingOverlay *hud)
{
    // An empty subtitle.
    showHUD(text, QString(), view, hud);
}

void showHUD(const QString &text, const QString &subtitle, QWidget *view, WaitingOverlay *hud)
{
    // If either pointer is null, nothing is shown.
    if (!view || !hud)
        return;
    hud->addTo(view);
    hud->setOpacity(0.64);
    hud->setLabelText(text);
    hud->setDetailsText(subtitle);
    hud->setSquare(true);
    hud->showAnimated(true);
}

void showNotify(bool success, const QString &text, QWidget *parentView, std::function<void()> completion)
{
    if (!parentView) {
        // Queued on the application object, so completion never runs inside this call.
        if (completion)
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(completion));
        return;
    }
    auto *notice = new NoticeOverlay(Images::image(success ? QStringLiteral("Checkmark") : QStringLiteral("cha")), text);
    notice->setOpacity(0.95);
    // The notice is the connection's context. If it is destroyed along with its parent first, the
    // slot never runs and neither does completion. It is hidden and unparented before deleteLater
    // so it vanishes at once.
    QObject::connect(notice, &NoticeOverlay::presented, notice, [notice, completion = std::move(completion)] {
        notice->hide();
        notice->setParent(nullptr);
        notice->deleteLater();
        if (completion)
            completion();
    });
    // The timing is read per call, so a later setNoticeTiming affects only later notices.
    notice->present(parentView, timing().shown, timing().fade);
}

void setNoticeTiming(NoticeTiming value)
{
    timing() = value;
}

NoticeTiming noticeTiming()
{
    return timing();
}

void showNetworkError()
{
    // Both conditions must hold: a recorded kind that is not 0, and a fresh check that finds no
    // network.
    if (CheckNetwork::recordedKind() == 0)
        return;
    if (!CheckNetwork::isExistenceNetwork())
        showNotify(false, Texts::text(QStringLiteral("bad_netword")), TopWindow::current());
}

LoadingCell *getLoadMoreCell(QWidget *table, const QString &loadingString, bool isLoading, bool isLoadOver,
                             const QColor &textColor, qreal defaultCellHeight)
{
    Q_UNUSED(loadingString)
    if (!table)
        return nullptr;
    // Reuse keeps one load-more row per table. apply sizes it to the table's current width on
    // every call.
    LoadingCell *cell = reusableCell(table);
    if (!cell)
        cell = new LoadingCell(table);
    cell->apply(isLoading, isLoadOver, textColor, table->width(), defaultCellHeight);
    return cell;
}

QWidget *getCellSelectedView(const QRect &frame, bool isBlack)
{
    // No parent; the caller places and owns the view.
    auto *view = new QWidget;
    view->setGeometry(frame);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    // A brush from an image tiles it, so the picture repeats across the frame.
    palette.setBrush(QPalette::Window, isBlack ? QBrush(Images::image(QStringLiteral("cell_back_gray.png")))
                                               : QBrush(QColor(12, 174, 0)));
    view->setPalette(palette);
    return view;
}

void shadowNavBar(QWidget *view)
{
    if (!view)
        return;
    auto *shadow = new QGraphicsDropShadowEffect(view);
    shadow->setOffset(0, 3.5);
    // Black at 29% opacity, offset 3.5 downwards with a blur of 3.
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.29f));
    shadow->setBlurRadius(3);
    view->setGraphicsEffect(shadow);
}

QString pictureCacheDir()
{
    return QDir(AppPaths::cacheDir()).filePath(QStringLiteral("pictures"));
}

bool downloadImageFromCache(const QString &address, QLabel *imageView, int sizeInKB)
{
    Q_UNUSED(sizeInKB)
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid())
        return false;
    // A local cache object over the shared folder. If the folder cannot be used, the answer is
    // false.
    QNetworkDiskCache cache;
    if (!AppPaths::useCacheFolder(cache, pictureCacheDir()))
        return false;
    // data() hands over a device the caller owns, and unique_ptr deletes it. The device is null
    // when there is no entry.
    const std::unique_ptr<QIODevice> stored(cache.data(url));
    if (!stored)
        return false;
    QPixmap picture;
    // A damaged entry is not a picture taken from the cache.
    if (!picture.loadFromData(stored->readAll()))
        return false;
    if (imageView)
        imageView->setPixmap(picture);
    return true;
}

Feedback *showFeedback(QWidget *screen)
{
    // Parented to screen's top window, or to the current top window when screen is null.
    // WA_DeleteOnClose frees it.
    auto *feedback = new Feedback(AppConfig::runtime().analyticsKey, screen ? screen->window() : TopWindow::current());
    feedback->setAttribute(Qt::WA_DeleteOnClose);
    feedback->open();
    return feedback;
}

QLabel *getTitleView(const QString &text, bool isFirstVC)
{
    auto *label = new QLabel;
    // The first screen's title is wider: 180 wide against 100.
    label->setGeometry(isFirstVC ? QRect(0, 4, 180, 44) : QRect(0, 4, 100, 44));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    QPalette palette = label->palette();
    // A neutral grey at one third intensity on each channel.
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3));
    label->setPalette(palette);
    return label;
}

QPushButton *getMetroBackItemView()
{
    auto *button = new QPushButton(QStringLiteral("  返回"));
    button->setGeometry(0, 8, 52, 30);
    QFont font = button->font();
    font.setPixelSize(15);
    button->setFont(font);
    // border-image stretches the picture over the button; the pressed state swaps in a second
    // picture.
    button->setStyleSheet(QStringLiteral("QPushButton { border-image: url(%1); color: rgb(64, 64, 64); }"
                                         "QPushButton:pressed { border-image: url(%2); }")
                              .arg(Images::path(QStringLiteral("settings_back_btn")),
                                   Images::path(QStringLiteral("settings_back_btn_pressed"))));
    return button;
}

QPushButton *makeSearchBarButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("searchItem"));
    button->setFixedSize(44, 40);
    // The image is asked for at the button's own 44 x 40, matching the icon size, so it is not
    // rescaled.
    button->setIcon(QIcon(Images::image(QStringLiteral("search.png"), QSize(44, 40))));
    button->setIconSize(QSize(44, 40));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    return button;
}

std::optional<QColor> getColorByString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Parts beyond the third are ignored, so "255,128,0,9" uses only 255, 128 and 0.
    if (parts.size() < 3)
        return std::nullopt;
    float channels[3];
    for (int i = 0; i < 3; ++i)
        channels[i] = float(qBound(0.0, ValueKinds::leadingNumber(parts.at(i)), 255.0) / 255.0);
    return QColor::fromRgbF(channels[0], channels[1], channels[2], 1.0f);
}

} // namespace Helper
