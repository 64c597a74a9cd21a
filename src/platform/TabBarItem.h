#pragma once

#include <QPixmap>
#include <QString>

// What a screen shows in a tab bar. The pictures are drawn as they are, never tinted.
struct TabBarItem
{
    QString title;
    int tag = 0;
    QPixmap image;
    QPixmap selectedImage;
};
