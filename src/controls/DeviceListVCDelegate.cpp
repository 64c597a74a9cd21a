#include "DeviceListVCDelegate.h"

#include <QMetaMethod>

namespace {

int invokableIndex(const QObject *delegate)
{
    static const QByteArray signature = QMetaObject::normalizedSignature("chooseDevice(MobileDeviceAndLocation)");
    return delegate->metaObject()->indexOfMethod(signature.constData());
}

} // namespace

bool DeviceListVCDelegate::answersChooseDevice(const QObject *delegate)
{
    if (!delegate)
        return false;
    return qobject_cast<const DeviceListVCDelegate *>(delegate) || invokableIndex(delegate) >= 0;
}

bool DeviceListVCDelegate::sendChooseDevice(QObject *delegate, const MobileDeviceAndLocation &device)
{
    if (!delegate)
        return false;
    if (auto *typed = qobject_cast<DeviceListVCDelegate *>(delegate)) {
        typed->chooseDevice(device);
        return true;
    }
    const int index = invokableIndex(delegate);
    if (index < 0)
        return false;
    return delegate->metaObject()->method(index).invoke(delegate, Qt::DirectConnection,
                                                        Q_ARG(MobileDeviceAndLocation, device));
}
