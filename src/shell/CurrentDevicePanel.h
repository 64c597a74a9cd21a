#pragma once

#include "ElidedLabel.h"

#include <QWidget>

// The home screen's panel about the current device: its name, the address of its last position, the end of
// its service and its SIM balance. A tap on it is reported.
class CurrentDevicePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 59;

    explicit CurrentDevicePanel(QWidget *parent = nullptr);

    QLabel *deviceNameLabel() const { return m_deviceName; }
    QLabel *lblInfo() const { return m_address; }
    QLabel *outTimeLabel() const { return m_outTime; }
    QLabel *simBalanceLabel() const { return m_simBalance; }

    // The service line and the SIM balance share the bottom line: set them here, so each gets its room.
    void setOutTime(const QString &text);
    void setSimBalance(const QString &text);
    // What the four lines show at their present widths (a text too long for its room ends in "…").
    QStringList shownTexts() const;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layOutBottomLine();

    ElidedLabel *m_deviceName;
    ElidedLabel *m_address;
    ElidedLabel *m_outTime;
    ElidedLabel *m_simBalance;
    bool m_pressed = false;
};
