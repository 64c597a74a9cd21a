#pragma once

#include "ImagePicker.h"

#include <QPointer>

class QFileDialog;

// Picks a file with a non-blocking file dialog and reads it as a picture: orientation applied, and no
// picture larger than the allocation limit is decoded.
class FileDialogImagePicker : public ImagePicker
{
    Q_OBJECT
public:
    static constexpr int kAllocationLimitMB = 128;

    using ImagePicker::ImagePicker;
    ~FileDialogImagePicker() override;

    void open(QWidget *parent) override;

    // The picked file as media: a picture when it decodes, else a movie.
    static PickedMedia readFile(const QString &path);

private:
    QPointer<QFileDialog> m_dialog;
};
