/*
 * Runs a banner carousel: labels holding downloaded pictures sit side by side on a strip inside a
 * frameless scroll area, one page width each. A PageControl shows the current page. The repeating
 * timer, a tap on the dots and a drag on the viewport each set the dots, emit currentPageChanged
 * and then scroll, animated unless animations are off. Plain scroll-bar changes update the dots
 * from the offset, except while a code-driven animation runs. Pictures are tried in the helper's
 * cache first, then fetched through a disk cache and a download guard.
 */
#include "Scrollboard.h"

#include "AppPaths.h"
#include "DeviceScreensLogging.h"
#include "HelperViews.h"
#include "PageControl.h"
#include "Screen.h"

#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr int kPageAnimationMs = 300;
constexpr int kCacheSizeKB = 2048;
// A swipe farther than this part of a page turns the page even when released short of its middle.
constexpr int kSwipeFraction = 6;

} // namespace

Scrollboard::Scrollboard(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_scrollView(new QScrollArea(this))
    , m_strip(new QWidget)
    , m_pageControl(new PageControl(this))
    , m_network(new QNetworkAccessManager(this))
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);

    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(false);
    QPalette palette = m_scrollView->palette();
    palette.setColor(QPalette::Window, QColor(35, 36, 44));
    m_scrollView->setPalette(palette);
    m_scrollView->viewport()->setPalette(palette);
    m_scrollView->viewport()->setAutoFillBackground(true);
    m_strip->setAttribute(Qt::WA_TranslucentBackground);
    // Starts empty and one page tall; setOnlyImgs widens it to one page width per picture.
    m_strip->resize(0, frame.height());
    m_scrollView->setWidget(m_strip);
    // The viewport's mouse events go to eventFilter, which replaces the scroll area's own handling
    // with paging drags.
    m_scrollView->viewport()->installEventFilter(this);
    connect(m_scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, &Scrollboard::scrolled);

    m_pageControl->setHidesForSinglePage(true);
    m_pageControl->setNumberOfPages(0);
    connect(m_pageControl, &PageControl::valueChanged, this, [this] {
        Q_EMIT currentPageChanged(m_pageControl->currentPage());
        changePage();
    });
    m_pageControl->raise();

    auto *cache = new QNetworkDiskCache(m_network);
    // The disk cache is kept only when the cache folder can be used; otherwise the manager runs
    // without one.
    if (AppPaths::useCacheFolder(*cache, Helper::pictureCacheDir()))
        m_network->setCache(cache);
    else
        delete cache;

    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &Scrollboard::timerChangePage);

    resizeEvent(nullptr);
}

Scrollboard::~Scrollboard() = default;

void Scrollboard::resizeEvent(QResizeEvent *)
{
    m_scrollView->setGeometry(rect());
    m_pageControl->setGeometry(230, height() - 16, 85, 16);
}

int Scrollboard::pageWidth() const
{
    // The scroll view fills the carousel without frame or bars; its viewport is sized only once shown.
    return width();
}

int Scrollboard::currentPage() const
{
    return m_pageControl->currentPage();
}

int Scrollboard::numberOfPages() const
{
    return m_pageControl->numberOfPages();
}

void Scrollboard::setAdvanceInterval(int milliseconds)
{
    // Intervals below 1 ms are raised to 1. A running timer restarts with the new interval; a
    // stopped one stays stopped.
    m_interval = qMax(1, milliseconds);
    if (m_timer.isActive())
        m_timer.start(m_interval);
}

void Scrollboard::setOnlyImgs(const QStringList &addresses)
{
    clearPages();
    m_images = addresses;

    // Pages take the carousel's size at this call; resizeEvent later moves neither them nor the
    // strip.
    const QSize page = size();
    int x = 0;
    for (const QString &address : addresses) {
        auto *view = new QLabel(m_strip);
        view->setGeometry(x, 0, page.width(), page.height());
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1.0f));
        view->setPalette(palette);
        view->setScaledContents(true);
        view->show();
        m_imageViews.append(view);
        loadPicture(address, view);
        x += page.width();
    }
    m_pageControl->setNumberOfPages(int(addresses.size()));
    m_pageControl->setCurrentPage(0);
    m_strip->resize(x, page.height());
    // The scroll view sets the same range once it lays itself out; paging needs it before that.
    m_scrollView->horizontalScrollBar()->setRange(0, qMax(0, x - page.width()));
    m_scrollView->horizontalScrollBar()->setValue(0);
    if (!addresses.isEmpty())
        restartTimer();
}

void Scrollboard::clearPages()
{
    m_timer.stop();
    if (m_animation)
        m_animation->stop();
    // Pending downloads are aborted before their labels are deleted.
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_downloads)) {
        if (reply)
            reply->abort();
    }
    m_downloads.clear();
    qDeleteAll(m_imageViews);
    m_imageViews.clear();
    m_images.clear();
    m_strip->resize(0, m_strip->height());
    m_pageControl->setNumberOfPages(0);
}

void Scrollboard::loadPicture(const QString &address, QLabel *view)
{
    // When the helper's cache call succeeds, no request is made.
    if (Helper::downloadImageFromCache(address, view, kCacheSizeKB))
        return;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // Only valid http and https addresses are fetched, and the log names just the scheme, not the
    // address.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcHome) << "banner picture address refused:" << url.scheme();
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kPictureTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    // The inactivity time-out alone lets a trickle hold the download for ever.
    DownloadGuard *guard = DownloadGuard::attach(reply, m_limits);
    m_downloads.append(reply);
    const QPointer<QLabel> target(view);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard, target] {
        reply->deleteLater();
        m_downloads.removeAll(reply);
        const std::optional<QByteArray> body = guard->take();
        // A download stopped by the guard or failed at the network level leaves the label with its
        // grey background.
        if (guard->abortReason() != ServiceCall::Failure::None || reply->error() != QNetworkReply::NoError) {
            qCDebug(lcHome) << "banner picture not loaded:" << reply->errorString();
            return;
        }
        QPixmap picture;
        // The label may have been deleted by clearPages meanwhile; the QPointer is then null and
        // the picture is dropped.
        if (target && body && picture.loadFromData(*body))
            target->setPixmap(picture);
    });
}

void Scrollboard::timerChangePage()
{
    const int pages = numberOfPages();
    if (pages == 0)
        return;
    // From the last page it wraps to the first: with 3 pages, page 2 goes to 0.
    const int next = currentPage() >= pages - 1 ? 0 : currentPage() + 1;
    m_pageControl->setCurrentPage(next);
    Q_EMIT currentPageChanged(next);
    changePage();
}

void Scrollboard::changePage()
{
    // Page n sits at n page widths, so page 2 of a 320-wide carousel is at offset 640.
    scrollTo(pageWidth() * currentPage(), true);
}

void Scrollboard::scrollTo(int x, bool animated)
{
    QScrollBar *bar = m_scrollView->horizontalScrollBar();
    // A running animation is stopped first. Because it was started with DeleteWhenStopped,
    // stopping it also deletes it.
    if (m_animation)
        m_animation->stop();
    if (!animated || !Screen::animationsEnabled()) {
        bar->setValue(x);
        return;
    }
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(kPageAnimationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(x);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Scrollboard::scrolled(int x)
{
    // A scroll made in code is on its way to the page the dots already show.
    if (m_animation && m_animation->state() == QAbstractAnimation::Running)
        return;
    const int w = pageWidth();
    if (w <= 0 || numberOfPages() == 0)
        return;
    // The page nearest to the view.
    const int page = qBound(0, int(std::floor((x - w / 2.0) / w)) + 1, numberOfPages() - 1);
    if (page == currentPage())
        return;
    m_pageControl->setCurrentPage(page);
    Q_EMIT currentPageChanged(page);
}

bool Scrollboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_scrollView->viewport() || numberOfPages() == 0)
        return QWidget::eventFilter(watched, event);
    QScrollBar *bar = m_scrollView->horizontalScrollBar();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press stops any page animation and records where the finger and the offset started;
        // returning true keeps the scroll area from handling the press.
        if (m_animation)
            m_animation->stop();
        m_dragging = true;
        m_dragStartX = qRound(mouse->position().x());
        m_dragStartOffset = bar->value();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            break;
        // The content follows the finger: dragging 40 to the left adds 40 to the offset.
        bar->setValue(m_dragStartOffset - (qRound(static_cast<QMouseEvent *>(event)->position().x()) - m_dragStartX));
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            break;
        m_dragging = false;
        const int moved = qRound(static_cast<QMouseEvent *>(event)->position().x()) - m_dragStartX;
        const int w = pageWidth();
        // The start page is the one nearest the offset at the press, and a drag longer than a
        // sixth of a page moves one page from it. At width 320 from offset 640 (page 2), releasing
        // 60 to the left (more than 53) gives page 3, while 40 stays on page 2.
        int page = w > 0 ? qRound(double(m_dragStartOffset) / w) : 0;
        if (moved < -w / kSwipeFraction)
            ++page;
        else if (moved > w / kSwipeFraction)
            --page;
        // Clamped to the existing pages, so a swipe past either end snaps back.
        page = qBound(0, page, numberOfPages() - 1);
        if (page != currentPage()) {
            m_pageControl->setCurrentPage(page);
            Q_EMIT currentPageChanged(page);
        }
        // Scrolls even when the page is unchanged, so a short drag settles back into place.
        scrollTo(page * w, true);
        swipeEnded();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Scrollboard::swipeEnded()
{
    // The next automatic step comes a whole interval after the user's swipe.
    restartTimer();
}

void Scrollboard::restartTimer()
{
    m_timer.stop();
    // Stopping first makes the next timeout come a full interval from now, even if the timer was
    // running.
    m_timer.start(m_interval);
}
