/*
 * Builds a clear-backed row holding one GradientButton at kButtonFrame, with the reuse identifier
 * kept as the widget's object name.
 */
#include "ButtonCell.h"

#include "GradientButton.h"

ButtonCell::ButtonCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , m_button(new GradientButton(this))
{
    setObjectName(reuseIdentifier);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    m_button->setGeometry(kButtonFrame);
    m_button->setCornerRadius(2.0);
    m_button->setBorderWidth(0.5);
    m_button->setText(QString());
    resize(kButtonFrame.size());
}
