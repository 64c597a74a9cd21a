#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What the photo picker hands back: a picture (upright, its orientation applied) or a movie (any file that
// is not a readable picture; only its kind is reported).
struct PickedMedia
{
    static inline const QString kImage = QStringLiteral("public.image");
    static inline const QString kMovie = QStringLiteral("public.movie");

    QString mediaType;
    QImage image;   // null for a movie
};

// The photo picker. open() returns at once; picked() or cancelled() follows, once.
class ImagePicker : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<ImagePicker>()>;

    using QObject::QObject;

    virtual void open(QWidget *parent) = 0;

    // A file dialog unless a test sets another.
    static std::unique_ptr<ImagePicker> create();
    static void setFactory(Factory factory);

Q_SIGNALS:
    void picked(const PickedMedia &media);
    void cancelled();
};
