#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// Shows a widget inside a host for a while and gives it back, hidden, to the parent it had (it is on
// display nowhere else). A widget that had no parent is the borrower's: it is deleted when given back.
// So is one whose former parent went away meanwhile.
class WidgetLoan
{
public:
    WidgetLoan() = default;
    ~WidgetLoan() { giveBack(); }
    WidgetLoan(const WidgetLoan &) = delete;
    WidgetLoan &operator=(const WidgetLoan &) = delete;

    // Gives back what was borrowed before; the widget is placed in host, shown.
    void take(QWidget *widget, QWidget *host);
    void giveBack();
    QWidget *widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_home;
    QRect m_homeGeometry;
    bool m_owned = false;
};
