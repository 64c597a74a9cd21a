/*
 * Turns press and release into calls of the button's own invokable no-argument methods, found by
 * name through its meta-object.
 */
#include "RecordButton.h"

#include <QMetaMethod>

RecordButton::RecordButton(QWidget *parent)
    : QPushButton(parent)
{
}

bool RecordButton::respondsToOperation(const QByteArray &operation) const
{
    if (operation.isEmpty())
        return false;
    // The name gets "()" appended and is normalized into the form indexOfMethod expects, so "stop"
    // is looked up as "stop()".
    const QByteArray signature = QMetaObject::normalizedSignature((operation + "()").constData());
    return metaObject()->indexOfMethod(signature.constData()) >= 0;
}

void RecordButton::perform(const QByteArray &operation)
{
    if (respondsToOperation(operation))
        QMetaObject::invokeMethod(this, operation.constData(), Qt::DirectConnection);
}

void RecordButton::mousePressEvent(QMouseEvent *)
{
    perform(m_startRecord);
}

void RecordButton::mouseReleaseEvent(QMouseEvent *)
{
    perform(m_endRecord);
}
