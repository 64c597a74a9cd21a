#pragma once

#include "CommandPopup.h"

class SegmentedControl;

// Sets how often a device uploads its position, with the operation of its family; types 13 and 18 choose
// between the tracking interval ("GPS") and the OBD upload time ("OBD"). The number must be a whole one from
// 1, else the popup stays with a notice. Types outside the served families (21 among them) close without
// a request.
class TimeReceiveSettingVC : public CommandPopup
{
    Q_OBJECT
public:
    explicit TimeReceiveSettingVC(QWidget *parent = nullptr);

    QLineEdit *timeText() const { return m_timeText; }
    SegmentedControl *segment() const { return m_segment; }

    void done() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void doReceiveFor007(int interval);
    void doReceiveFor006(int interval);
    void doReceiveFor606(int interval);
    void doReceiveFor201A(int interval);

    SegmentedControl *m_segment;
    QLineEdit *m_timeText;
};
