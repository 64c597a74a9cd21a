/*
 * Moves a widget into a host, remembering its former parent and geometry, and later hides it and
 * restores both. take() always ends any earlier loan through giveBack() first.
 */
#include "WidgetLoan.h"

void WidgetLoan::take(QWidget *widget, QWidget *host)
{
    // Taking the widget already shown in that same host changes nothing.
    if (widget == m_widget && widget && widget->parentWidget() == host)
        return;
    giveBack();
    if (!widget)
        return;
    m_widget = widget;
    m_home = widget->parentWidget();
    m_owned = !m_home;
    m_homeGeometry = widget->geometry();
    widget->setParent(host);
    widget->show();
}

void WidgetLoan::giveBack()
{
    QPointer<QWidget> widget = m_widget;
    m_widget = nullptr;
    if (!widget)
        return;
    if (m_owned || !m_home) {
        widget->hide();
        // Later: the widget may be the one whose click ends the loan.
        widget->deleteLater();
        return;
    }
    widget->hide();
    widget->setParent(m_home);
    widget->setGeometry(m_homeGeometry);
}
