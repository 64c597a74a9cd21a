#include "Images.h"

#include "AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

namespace {

// Drawings of at least this many pixels are kept on disk.
constexpr qint64 kCachedPixels = 256 * 256;

QPixmap render(const QByteArray &svg, const QSize &size)
{
    QSvgRenderer renderer(svg);
    QPixmap pixmap(size.isValid() ? size : renderer.defaultSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// Named by the drawing's own bytes, so a changed picture is drawn again.
QString cachedPath(const QString &file, const QByteArray &svg, const QSize &size)
{
    const QByteArray digest = QCryptographicHash::hash(svg, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(Images::renderedCacheDir())
        .filePath(QStringLiteral("%1-%2x%3-%4.argb")
                      .arg(QFileInfo(file).baseName())
                      .arg(size.width())
                      .arg(size.height())
                      .arg(QString::fromLatin1(digest)));
}

// The pixels as they are, premultiplied ARGB: reading them back is a copy, where decoding a PNG (and finding
// its reader) takes about as long as drawing the picture again.
QImage readRaw(const QString &path, const QSize &size)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    const qsizetype expected = qsizetype(size.width()) * size.height() * 4;
    if (bytes.size() != expected)
        return {};
    return QImage(reinterpret_cast<const uchar *>(bytes.constData()), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

void writeRaw(const QString &path, const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Whole or not at all: a half-written file would be read as a damaged picture next time.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    for (int y = 0; y < pixels.height(); ++y)
        out.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), qint64(pixels.width()) * 4);
    out.commit();
}

QPixmap cachedRender(const QString &file, const QByteArray &svg, const QSize &size)
{
    const QString path = cachedPath(file, svg, size);
    if (const QImage kept = readRaw(path, size); !kept.isNull())
        return QPixmap::fromImage(kept);
    const QPixmap pixmap = render(svg, size);
    if (AppPaths::ensureDir(Images::renderedCacheDir()))
        writeRaw(path, pixmap.toImage());
    return pixmap;
}

} // namespace

namespace Images {

QString renderedCacheDir()
{
    return QDir(AppPaths::cacheDir()).filePath(QStringLiteral("rendered"));
}

QString path(const QString &name)
{
    const QString base = QFileInfo(name).completeSuffix().isEmpty() ? name : QFileInfo(name).baseName();
    for (const char *extension : {".svg", ".png"}) {
        const QString candidate = QStringLiteral(":/images/") + base + QLatin1String(extension);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

QPixmap image(const QString &name, const QSize &size)
{
    const QString file = path(name);
    if (file.isEmpty())
        return {};
    if (!file.endsWith(QLatin1String(".svg")))
        return size.isValid() ? QPixmap(file).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation) : QPixmap(file);
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray svg = source.readAll();
    if (size.isValid() && qint64(size.width()) * size.height() >= kCachedPixels)
        return cachedRender(file, svg, size);
    return render(svg, size);
}

QIcon icon(const QString &name)
{
    const QString file = path(name);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

} // namespace Images
