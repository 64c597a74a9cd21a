/*
 * Builds a flat, unfocusable, bold 14 px white text button on a transparent background, made
 * without a parent so the caller places and owns it.
 */
#include "BarTextButton.h"

#include <QFontMetrics>
#include <QPushButton>

QPushButton *makeBarTextButton(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setPixelSize(14);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"
                                         "QPushButton:pressed { color: #cfeeff; }"));
    // Example: text 40 px wide gives a 56 × 30 button: 8 px on each side and a fixed height.
    button->setFixedSize(QFontMetrics(font).horizontalAdvance(text) + 16, 30);
    return button;
}
