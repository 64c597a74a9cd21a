#pragma once

#include "DownloadGuard.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class PageControl;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPropertyAnimation;
class QScrollArea;

// The home screen's banner carousel: one picture per page, paged by a swipe or by the page dots, and
// moved on by one page every 6 s (after the last, back to the first). Pictures come from the picture
// disk cache when it holds them, else over HTTP(S), which fills the cache.
class Scrollboard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAdvanceMilliseconds = 6000;
    static constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int kPictureTimeoutMs = 30'000;   // without a byte, and for the whole picture

    explicit Scrollboard(const QRect &frame, QWidget *parent = nullptr);
    ~Scrollboard() override;

    // Shows one page per address, in order, from page 0. A second call replaces the pages, the pending
    // downloads and the timer; an empty list leaves no page and no timer.
    void setOnlyImgs(const QStringList &addresses);
    QStringList images() const { return m_images; }

    // The timer's step: the next page, or the first after the last; then changePage.
    void timerChangePage();
    // Scrolls, animated, to the page the dots show.
    void changePage();

    int currentPage() const;
    int numberOfPages() const;
    QScrollArea *scrollView() const { return m_scrollView; }
    PageControl *pageControl() const { return m_pageControl; }
    QList<QLabel *> imageViews() const { return m_imageViews; }
    const QTimer &timer() const { return m_timer; }

    // The wait between two automatic steps (tests shorten it); applies to the running timer at once.
    void setAdvanceInterval(int milliseconds);

    // The total deadline and size cap of each picture download (tests shorten the deadline).
    void setDownloadLimits(const DownloadGuard::Limits &limits) { m_limits = limits; }
    const DownloadGuard::Limits &downloadLimits() const { return m_limits; }
    // Picture downloads under way.
    int pendingDownloads() const { return int(m_downloads.size()); }

Q_SIGNALS:
    // The dots moved to another page (by scrolling, by the timer or by a tap on the dots).
    void currentPageChanged(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadPicture(const QString &address, QLabel *view);
    void scrollTo(int x, bool animated);
    void scrolled(int x);
    void swipeEnded();
    void restartTimer();
    void clearPages();
    int pageWidth() const;

    QScrollArea *m_scrollView;
    QWidget *m_strip;
    PageControl *m_pageControl;
    QNetworkAccessManager *m_network;
    QPointer<QPropertyAnimation> m_animation;
    QList<QLabel *> m_imageViews;
    QList<QPointer<QNetworkReply>> m_downloads;
    QStringList m_images;
    QTimer m_timer;
    int m_interval = kAdvanceMilliseconds;
    DownloadGuard::Limits m_limits{kMaxPictureBytes, kPictureTimeoutMs};
    // A swipe under way: where the finger went down and where the strip stood then.
    bool m_dragging = false;
    int m_dragStartX = 0;
    int m_dragStartOffset = 0;
};
