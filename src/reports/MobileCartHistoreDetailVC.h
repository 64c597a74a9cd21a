#pragma once

#include "Screen.h"
#include "SimHistoryRecords.h"

class QTableWidget;

// One SIM bill record as 14 labelled values; dates in local time.
class MobileCartHistoreDetailVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRows = 14;

    explicit MobileCartHistoreDetailVC(QWidget *parent = nullptr);

    void setMobileCartHistore(const MobileCartHistore &record) { m_mobileCartHistore = record; }
    const MobileCartHistore &mobileCartHistore() const { return m_mobileCartHistore; }

    // The string-table key and the value of row 0 to 13.
    static QString rowKey(int row);
    static QString rowValue(const MobileCartHistore &record, int row);

    QTableWidget *tv() const { return m_tv; }

protected:
    void viewDidLoad() override;

private:
    MobileCartHistore m_mobileCartHistore;
    QTableWidget *m_tv;
};
