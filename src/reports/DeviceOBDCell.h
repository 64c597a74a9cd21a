#pragma once

#include "ReportRecords.h"

#include <QWidget>

class QLabel;

// One item of the OBD data list, 65 px high: "name: value unit" and its update time.
class DeviceOBDCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 65;
    static inline const QString reuseIdentifier = QStringLiteral("ObdCell");

    explicit DeviceOBDCell(QWidget *parent = nullptr);

    void setItem(const GetKVD913KVD913RespData &item);

    // "%1: %2%3" of name, value and unit: no blank before the unit.
    static QString nameText(const GetKVD913KVD913RespData &item);
    // The text of "update_time", a colon and the update time: a service date shown as a local date.
    static QString timeText(const GetKVD913KVD913RespData &item);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *createTimeLabel() const { return m_createTimeLabel; }

private:
    QLabel *m_nameLabel;
    QLabel *m_createTimeLabel;
};
