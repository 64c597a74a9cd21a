/*
 * Picks the photo picker implementation and runs the file-dialog one. create() checks a
 * process-wide factory slot that setFactory() fills, and falls back to FileDialogImagePicker when
 * the slot is empty. open() shows a non-blocking dialog whose selection becomes picked() and whose
 * rejection becomes cancelled(). readFile() decodes the chosen file with an allocation limit and
 * its orientation applied.
 */
#include "FileDialogImagePicker.h"

#include <QFileDialog>
#include <QImageReader>

namespace {
ImagePicker::Factory &factory()
{
    // A function-local static, so it is built on first use by either create() or setFactory().
    static ImagePicker::Factory instance;
    return instance;
}
} // namespace

std::unique_ptr<ImagePicker> ImagePicker::create()
{
    // An empty Factory, whether never set or set to an empty function, falls through to the file
    // dialog.
    if (factory())
        return factory()();
    return std::make_unique<FileDialogImagePicker>();
}

void ImagePicker::setFactory(Factory maker)
{
    factory() = std::move(maker);
}

FileDialogImagePicker::~FileDialogImagePicker()
{
    delete m_dialog;
}

void FileDialogImagePicker::open(QWidget *parent)
{
    auto *dialog = new QFileDialog(parent);
    m_dialog = dialog;
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The dialog deletes itself once closed, and the QPointer in m_dialog then reads null, so the
    // destructor's delete does nothing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { Q_EMIT picked(readFile(path)); });
    connect(dialog, &QFileDialog::rejected, this, &ImagePicker::cancelled);
    dialog->open();
}

PickedMedia FileDialogImagePicker::readFile(const QString &path)
{
    // A process-wide setting in megabytes. An image that would need more fails to read, so it
    // comes back null and is reported as a movie.
    QImageReader::setAllocationLimit(kAllocationLimitMB);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {PickedMedia::kMovie, {}};
    return {PickedMedia::kImage, image};
}
