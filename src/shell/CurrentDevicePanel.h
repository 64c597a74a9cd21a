#pragma once

#include <QWidget>

class QLabel;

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

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_deviceName;
    QLabel *m_address;
    QLabel *m_outTime;
    QLabel *m_simBalance;
    bool m_pressed = false;
};
