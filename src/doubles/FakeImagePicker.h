#pragma once

#include "ImagePicker.h"

#include <QTimer>

#include <optional>

// A picker that answers on the next turn of the event loop with the media it was given, or cancels
// without any.
class FakeImagePicker : public ImagePicker
{
    Q_OBJECT
public:
    explicit FakeImagePicker(std::optional<PickedMedia> media, QObject *parent = nullptr)
        : ImagePicker(parent)
        , m_media(std::move(media))
    {
    }

    void open(QWidget *) override
    {
        QTimer::singleShot(0, this, [this] {
            if (m_media)
                Q_EMIT picked(*m_media);
            else
                Q_EMIT cancelled();
        });
    }

private:
    std::optional<PickedMedia> m_media;
};
