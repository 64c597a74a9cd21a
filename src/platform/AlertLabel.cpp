/*
 * Creates the shared centred, word-wrapping plain-text label with the requested pixel size and
 * weight.
 */
#include "AlertLabel.h"

#include <QLabel>

QLabel *makeAlertLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text, so markup in a message is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}
