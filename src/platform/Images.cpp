#include "Images.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace Images {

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
    QSvgRenderer renderer(file);
    QPixmap pixmap(size.isValid() ? size : renderer.defaultSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon icon(const QString &name)
{
    const QString file = path(name);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

} // namespace Images
