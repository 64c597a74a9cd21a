#pragma once

#include "Screen.h"

#include <QStringList>

#include <functional>

// A screen that writes each lifecycle call to a shared log as "<name>.<call>", with " animated" when the
// call says so; hooks let a test act inside a call as a real screen would.
class RecordingScreen : public Screen
{
    Q_OBJECT
public:
    RecordingScreen(const QString &name, QStringList *log, QWidget *parent = nullptr)
        : Screen(parent)
        , m_name(name)
        , m_log(log)
    {
        setObjectName(name);
    }

    std::function<void()> onLoad;
    std::function<void()> onWillAppear;

protected:
    void viewDidLoad() override
    {
        m_log->append(m_name + QStringLiteral(".load"));
        if (onLoad)
            onLoad();
    }
    void viewWillAppear(bool animated) override
    {
        record(QStringLiteral("willAppear"), animated);
        if (onWillAppear)
            onWillAppear();
    }
    void viewDidAppear(bool animated) override { record(QStringLiteral("didAppear"), animated); }
    void viewWillDisappear(bool animated) override { record(QStringLiteral("willDisappear"), animated); }
    void viewDidDisappear(bool animated) override { record(QStringLiteral("didDisappear"), animated); }

private:
    void record(const QString &call, bool animated)
    {
        m_log->append(m_name + QLatin1Char('.') + call + (animated ? QStringLiteral(" animated") : QString()));
    }

    QString m_name;
    QStringList *m_log;
};

// Animations off for the life of a test; on again afterwards.
struct NoAnimations
{
    NoAnimations() { Screen::setAnimationsEnabled(false); }
    ~NoAnimations() { Screen::setAnimationsEnabled(true); }
};
