#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class MessageFileFetcher;

// The thumbnails of picture messages by file name: upright, longer side kThumbnailSide points at the
// screen's pixel ratio. A thumbnail not yet made is read from the message folder, or fetched first, and
// decoded on a worker thread; thumbnailReady() tells when it is there. A file that cannot be had is not
// tried again until forgetFailures().
class MessagePictures : public QObject
{
    Q_OBJECT
public:
    static constexpr int kThumbnailSide = 40;
    static constexpr int kCacheKB = 16 * 1024;

    explicit MessagePictures(MessageFileFetcher &fetcher, QObject *parent = nullptr);

    // The thumbnail when it is ready; otherwise none, and loading starts (once per name).
    std::optional<QImage> thumbnail(const QString &name, const QString &url);
    bool isLoading(const QString &name) const { return m_loading.contains(name); }
    bool hasFailed(const QString &name) const { return m_failed.contains(name); }
    void forgetFailures() { m_failed.clear(); }

    // The whole picture from the message folder (the zoom view's), upright; null when there is none.
    static QImage fullPicture(const QString &name);
    static QImage makeThumbnail(const QImage &picture, qreal pixelRatio);

    void setPixelRatio(qreal ratio) { m_pixelRatio = ratio; }

Q_SIGNALS:
    void thumbnailReady(const QString &name);
    // A fetched picture could not be had or did not decode.
    void thumbnailFailed(const QString &name);

private:
    void decodeStored(const QString &name);
    void decodeFetched(const QString &name, const QByteArray &bytes);
    // Runs work on the thread pool; its picture (null: none) reaches finish() here.
    void decodeInBackground(const QString &name, std::function<QImage()> work);
    void finish(const QString &name, const QImage &thumbnail);

    MessageFileFetcher &m_fetcher;
    QCache<QString, QImage> m_cache;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
    qreal m_pixelRatio = 1;
};
