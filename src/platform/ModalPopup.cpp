#include "ModalPopup.h"

#include <QPointer>

ModalPopup *ModalPopup::shared()
{
    // Lives in whichever window it is shown over and dies with it; made again when needed after that.
    static QPointer<ModalPopup> instance;
    if (!instance)
        instance = new ModalPopup;
    return instance;
}

ModalPopup::ModalPopup(QWidget *parent)
    : DimmedOverlay(parent)
{
    setObjectName(QStringLiteral("modalPopup"));
}
