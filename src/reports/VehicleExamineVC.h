#pragma once

#include "EasyUIDataGrid.h"
#include "ObdRecords.h"
#include "ReportRecords.h"
#include "Screen.h"

#include <QColor>
#include <QTimer>

#include <functional>
#include <optional>

class ExamineResultView;
class FrameAnimationView;
class QLabel;
class QListWidget;
class QPropertyAnimation;
class StripedProgressBar;

// A short scan of one OBD device. Each appearance starts a fresh scan: the bar, label and table are reset
// and a pacer fills the bar in 100 whole steps over 2 to 9 seconds (chosen at random), while the
// device's item list ("GetKVD913KVD913Resp") loads. When the bar is full the animation gives way to the
// items, headed by "scan_finish", or by "scan_failed" over one row saying there is no data. The scan's
// length never depends on the answer; a list that comes after the end is shown as it would have been
// at the end. A failed load says "bad_netword" and keeps the list held.
//
// The result panel (initExamineResultView and the operations after it) is built but opened by nothing.
class VehicleExamineVC : public Screen
{
    Q_OBJECT
public:
    enum class Phase { Idle, Scanning, Finished };
    using RandomSource = std::function<quint32()>;
    using ItemList = EasyUIDataGrid<GetKVD913KVD913RespData>;

    static constexpr int kAnimationCycleMs = 3000;
    static constexpr int kAnimationCycles = 11111;
    static constexpr int kRowHeight = 35;
    static constexpr int kRevealMs = 1000;
    static constexpr int kTravelStepMs = 100;
    static inline const QColor kBarColor{27, 189, 229};
    static inline const QColor kTintedRow{244, 244, 245};

    explicit VehicleExamineVC(QWidget *parent = nullptr);
    ~VehicleExamineVC() override;

    void setSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    QString serialNumber() const { return m_serialNumber; }

    // Tests pin the scan: the random number that picks its length, and the time between two steps
    // (0: the scan's length / 100).
    void setRandomSource(RandomSource source) { m_random = std::move(source); }
    void setStepInterval(int ms) { m_stepIntervalMs = ms; }
    void setTravelInterval(int ms) { m_travel.setInterval(ms); }

    // Seconds, 2 to 9.
    int examineTime() const { return m_examineTime; }
    Phase phase() const { return m_phase; }
    const std::optional<ItemList> &dataList() const { return m_dataList; }
    const OBDInfo &obdInfo() const { return m_obdInfo; }

    void loadOBDInfo();
    // One step of the scan: the bar goes up by one, the label gains a dot every 10 steps and starts
    // over every 30; the 100th ends the scan. The pacer calls it.
    void paceStep();

    // The operations of the result panel.
    void initExamineResultView();
    void loadOBDInfo2();
    void obdInfoWillAppear();
    void doAnimateWithSpeed();
    // Raises the bar one step every kTravelStepMs while it is below target (0 .. 1).
    void travel(float target);

    QWidget *exView() const { return m_exView; }
    QLabel *examineStateLabel() const { return m_examineStateLabel; }
    StripedProgressBar *progressView() const { return m_progressView; }
    QListWidget *tableView() const { return m_tableView; }
    FrameAnimationView *imageView() const { return m_imageView; }
    ExamineResultView *resultView() const { return m_resultView; }
    const QTimer &pacer() const { return m_pacer; }
    const QTimer &travelTimer() const { return m_travel; }
    // The table's rows as shown.
    QStringList rowTexts() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startScan();
    void endScan();
    void showResult();
    void reloadTable();
    void revealTable();
    void travelStep();
    void stopTimers();
    void placeViews();

    QString m_serialNumber;
    std::optional<ItemList> m_dataList;
    OBDInfo m_obdInfo;
    int m_examineTime = 2;
    Phase m_phase = Phase::Idle;
    RandomSource m_random;
    int m_stepIntervalMs = 0;
    int m_travelTargetSteps = 0;
    QTimer m_pacer;
    QTimer m_travel;

    QWidget *m_scanView = nullptr;
    QWidget *m_exView = nullptr;
    QLabel *m_examineStateLabel = nullptr;
    StripedProgressBar *m_progressView = nullptr;
    QListWidget *m_tableView = nullptr;
    FrameAnimationView *m_imageView = nullptr;
    ExamineResultView *m_resultView = nullptr;
    QPropertyAnimation *m_reveal = nullptr;
};
