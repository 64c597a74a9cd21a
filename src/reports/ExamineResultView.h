#pragma once

#include "ObdRecords.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// The examination's result panel, laid out like the dashboard: readouts 101 to 106, two dials, the doors'
// strip and a "more_info" button. It can show a reading with each value as it came, and sweep both
// needles round on a member timer (stopped by its owner when the screen leaves).
class ExamineResultView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSweepMs = 500;
    // Radians added after each sweep frame: a 36th of a turn, and 5 pi / 89.
    static constexpr double kEngineSweepStep = 0.17453292519943295;
    static constexpr double kSpeedSweepStep = 0.17649396930279737;

    explicit ExamineResultView(QWidget *parent = nullptr);

    // The strip at the bottom; the dials 90 px down on a 568 px screen, 50 px on a shorter one.
    void placeParts(int screenHeight);
    void showReading(const OBDInfo &info);

    void startNeedleSweep();
    void stopNeedleSweep() { m_sweep.stop(); }
    bool isSweeping() const { return m_sweep.isActive(); }
    void setSweepInterval(int ms) { m_sweep.setInterval(ms); }
    // The angles the next sweep frame draws.
    double engineSweepAngle() const { return m_engineAngle; }
    double speedSweepAngle() const { return m_speedAngle; }

    QLabel *valueLabel(int tag) const;
    QLabel *rotateSpeedView() const { return m_rotateSpeedView; }
    QLabel *speedView() const { return m_speedView; }
    QWidget *dialView() const { return m_dialView; }
    QWidget *stateOfDoorView() const { return m_stateOfDoorView; }
    QPushButton *moreInfo() const { return m_moreInfo; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sweepFrame();

    QWidget *m_readouts;
    QWidget *m_dialView;
    QWidget *m_stateOfDoorView;
    QPushButton *m_moreInfo;
    QLabel *m_rotateSpeedView;
    QLabel *m_speedView;
    QTimer m_sweep;
    double m_engineAngle = 0;
    double m_speedAngle = 0;
};
