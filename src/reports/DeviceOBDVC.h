#pragma once

#include "EasyUIDataGrid.h"
#include "ReportRecords.h"
#include "Screen.h"

#include <optional>

class QListWidget;

// Every OBD item the service holds for one device, loaded each time the screen comes into view. While a
// load runs the list shows the loading row; a failed load ends it (the items held, else "no_OBD_data")
// and says "bad_netword".
class DeviceOBDVC : public Screen
{
    Q_OBJECT
public:
    explicit DeviceOBDVC(QWidget *parent = nullptr);

    void setSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    QString serialNumber() const { return m_serialNumber; }

    void loadOBDInfo();

    bool isLoading() const { return m_isLoading; }
    const std::optional<EasyUIDataGrid<GetKVD913KVD913RespData>> &dataList() const { return m_dataList; }
    QListWidget *obdTableView() const { return m_obdTableView; }
    // The texts of the rows shown, one line per label.
    QStringList rowTexts() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void reloadData();

    QString m_serialNumber;
    std::optional<EasyUIDataGrid<GetKVD913KVD913RespData>> m_dataList;
    bool m_isLoading = true;
    QListWidget *m_obdTableView;
};
