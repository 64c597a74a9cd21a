#include "OnScreenKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

OnScreenKeyboard &OnScreenKeyboard::shared()
{
    static auto *instance = new OnScreenKeyboard;
    return *instance;
}

OnScreenKeyboard::OnScreenKeyboard()
    : QObject(QCoreApplication::instance())
{
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] {
        if (!m_standingIn)
            Q_EMIT visibleChanged();
    });
}

bool OnScreenKeyboard::isVisible() const
{
    return m_standingIn ? m_standIn.has_value() : QGuiApplication::inputMethod()->isVisible();
}

int OnScreenKeyboard::height() const
{
    if (m_standingIn)
        return m_standIn.value_or(0);
    // Example: a keyboard rectangle 215.6 high gives 216.
    return isVisible() ? qRound(QGuiApplication::inputMethod()->keyboardRectangle().height()) : 0;
}

void OnScreenKeyboard::setStandIn(std::optional<int> shownHeight)
{
    // Visibility is compared before and after. Replacing a shown 200 with 300 changes only the
    // height and emits nothing.
    const bool wasVisible = isVisible();
    m_standingIn = true;
    m_standIn = shownHeight;
    if (isVisible() != wasVisible)
        Q_EMIT visibleChanged();
}

void OnScreenKeyboard::clearStandIn()
{
    const bool wasVisible = isVisible();
    m_standingIn = false;
    m_standIn.reset();
    if (isVisible() != wasVisible)
        Q_EMIT visibleChanged();
}
