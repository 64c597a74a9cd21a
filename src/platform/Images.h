#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Our own artwork in resources/images, by name with or without its extension
// ("Checkmark", "cell_back_gray.png").
namespace Images {

QString path(const QString &name);            // resource path, empty when there is none
QPixmap image(const QString &name, const QSize &size = {});
QIcon icon(const QString &name);

} // namespace Images
