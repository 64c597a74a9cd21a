#pragma once

#include "Screen.h"

class QLabel;

// Stands in for a screen that is not built yet: its title and a note in the middle. As a tab inside a
// navigation controller it puts its title on the tab bar controller's navigation item, as tab screens do.
class PlaceholderScreen : public Screen
{
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString &title, const QString &note = {}, QWidget *parent = nullptr);

    QString note() const;

protected:
    void viewWillAppear(bool animated) override;

private:
    QString m_title;
    QLabel *m_note;
};
