#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Our own artwork in resources/images, by name with or without its extension
// ("Checkmark", "cell_back_gray.png").
namespace Images {

QString path(const QString &name);            // resource path, empty when there is none
// Drawn at size (an SVG) or scaled to it. A large drawing (a screen's background) is kept in the cache
// folder and read from there next time: drawing it takes longer than the rest of the login screen.
QPixmap image(const QString &name, const QSize &size = {});

// Where image() keeps its large drawings.
QString renderedCacheDir();
QIcon icon(const QString &name);

} // namespace Images
