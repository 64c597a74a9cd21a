#pragma once

#include "Screen.h"

class QLabel;
class SwipeRecognizer;

// The application's name and version.
class AboutVCViewController : public Screen
{
    Q_OBJECT
public:
    explicit AboutVCViewController(QWidget *parent = nullptr);

    // The package's display name, or its name when it has none.
    static QString applicationName();

    QLabel *lblVersion() const { return m_lblVersion; }
    QLabel *aboutappname() const { return m_aboutappname; }

protected:
    void viewDidLoad() override;

private:
    QLabel *m_logo;
    QLabel *m_lblVersion;
    QLabel *m_aboutappname;
    SwipeRecognizer *m_swipe = nullptr;
};
