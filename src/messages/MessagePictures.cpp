/*
 * Keeps small, upright thumbnails of message pictures in a memory cache keyed by file name, and
 * decodes the whole picture on request. A thumbnail() miss starts one load. A file already in the
 * message folder is decoded on the thread pool. Any other file goes through the fetcher first, and
 * its bytes are decoded and, only when they form a picture, written to the folder. Every load ends
 * in finish() on this object's thread. There the name leaves m_loading and goes either into the
 * cache with thumbnailReady() or into m_failed with thumbnailFailed(). Names in m_loading or
 * m_failed are not started again.
 */
#include "MessagePictures.h"

#include "MessageFileFetcher.h"
#include "MessageFileRules.h"
#include "MessageFolder.h"
#include "MessagesLogging.h"
#include "Singleton.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Gives a null image when the bytes do not decode.
QImage decodeUpright(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, such as EXIF, so camera pictures come out
    // upright.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

MessagePictures::MessagePictures(MessageFileFetcher &fetcher, QObject *parent)
    : QObject(parent)
    , m_fetcher(fetcher)
    , m_cache(kCacheKB)
{
    // Under a plain QCoreApplication, as in tests, the ratio stays at its default of 1.
    if (const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_pixelRatio = app->devicePixelRatio();
}

QImage MessagePictures::makeThumbnail(const QImage &picture, qreal pixelRatio)
{
    if (picture.isNull())
        return {};
    // The side is in device pixels: 40 points at ratio 1.5 gives lround(60) = 60, and at 2.25
    // gives 90.
    const int side = int(std::lround(kThumbnailSide * pixelRatio));
    // A 400x300 picture at ratio 2 fits the 80x80 box as 80x60.
    QImage thumbnail = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // With the ratio set, the 80x60 image paints as 40x30 points.
    thumbnail.setDevicePixelRatio(pixelRatio);
    return thumbnail;
}

QImage MessagePictures::fullPicture(const QString &name)
{
    // Reads synchronously on the calling thread.
    const std::optional<QByteArray> bytes = Singleton::shared().readMessageFile(name);
    return bytes ? decodeUpright(*bytes) : QImage();
}

std::optional<QImage> MessagePictures::thumbnail(const QString &name, const QString &url)
{
    // A hit needs no loading state, so it also answers names whose files were later removed.
    if (const QImage *cached = m_cache.object(name))
        return *cached;
    // A name already loading, already failed, or not accepted by MessageFolder gives none and
    // starts nothing.
    if (m_loading.contains(name) || m_failed.contains(name) || !MessageFolder::isAcceptableName(name))
        return std::nullopt;
    // Marked before any work starts, so calls made while it loads return at the check above.
    m_loading.insert(name);
    // A stored file skips the network and goes straight to the decode.
    if (Singleton::shared().fileExist(name)) {
        decodeStored(name);
        return std::nullopt;
    }
    // A fetch that brings no bytes ends the load at once, as a failure.
    m_fetcher.fetch(name, url, this, [this, name](const std::optional<QByteArray> &bytes) {
        if (bytes)
            decodeFetched(name, *bytes);
        else
            finish(name, {});
    });
    return std::nullopt;
}

void MessagePictures::decodeStored(const QString &name)
{
    const MessageFolder folder(Singleton::shared().messagePath());
    const qreal ratio = m_pixelRatio;
    // The worker uses only the folder, name and ratio copied into the lambda, not members of this
    // object; a later setPixelRatio() does not change a decode already started.
    decodeInBackground(name, [folder, name, ratio] {
        const std::optional<QByteArray> bytes = folder.readMessageFile(name);
        return bytes ? makeThumbnail(decodeUpright(*bytes), ratio) : QImage();
    });
}

void MessagePictures::decodeFetched(const QString &name, const QByteArray &bytes)
{
    const MessageFolder folder(Singleton::shared().messagePath());
    const qreal ratio = m_pixelRatio;
    // Kept only when it is a picture: an error page answered with 200 must not stand in for it later.
    decodeInBackground(name, [folder, name, bytes, ratio] {
        // The bytes are decoded before they are written, so the folder only gets files that read
        // as pictures.
        const QImage picture = decodeUpright(bytes);
        // A failed write also gives a null image, so the name is marked failed even though it
        // decoded.
        if (picture.isNull() || !folder.writeMessageFileName(name, bytes))
            return QImage();
        return makeThumbnail(picture, ratio);
    });
}

void MessagePictures::decodeInBackground(const QString &name, std::function<QImage()> work)
{
    // The watcher is a child of this object, and its finished slot runs on this object's thread,
    // so finish() never touches the sets from a worker.
    auto *watcher = new QFutureWatcher<QImage>(this);
    // Connected before setFuture() so a task that ends quickly still reaches finish().
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, name] {
        finish(name, watcher->result());
        watcher->deleteLater();
    });
    // The work is moved into the pool task; only its returned QImage comes back.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void MessagePictures::finish(const QString &name, const QImage &thumbnail)
{
    // Removed first, so a listener of either signal already sees the name as not loading.
    m_loading.remove(name);
    if (thumbnail.isNull()) {
        qCWarning(lcMessages).noquote() << "no picture for" << name;
        m_failed.insert(name);
        Q_EMIT thumbnailFailed(name);
        return;
    }
    // The cache counts cost in KB out of 16384. An 80x80 image at 4 bytes a pixel costs 25600 /
    // 1024 = 25, and anything under 1024 bytes still costs 1.
    const qsizetype kb = std::max<qsizetype>(1, thumbnail.sizeInBytes() / 1024);
    // QCache takes ownership of the copy and deletes the least recently used entries to stay
    // within its limit.
    m_cache.insert(name, new QImage(thumbnail), kb);
    Q_EMIT thumbnailReady(name);
}
