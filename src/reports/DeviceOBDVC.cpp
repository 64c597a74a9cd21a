/*
 * Lists the OBD items of one device. viewDidLoad shows a loading row, and each viewDidAppear
 * requests GetKVD913KVD913Resp for m_serialNumber and rebuilds the list when the answer comes.
 * reloadData always rebuilds from scratch: it shows one loading row, one "no data" label, or one
 * DeviceOBDCell per item. rowTexts reads the shown texts back from the row widgets.
 */
#include "DeviceOBDVC.h"

#include "DeviceOBDCell.h"
#include "HelperViews.h"
#include "LoadingCell.h"
#include "ObdItemsReading.h"
#include "ReportsLogging.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Texts.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

DeviceOBDVC::DeviceOBDVC(QWidget *parent)
    : Screen(parent)
    , m_obdTableView(new QListWidget(this))
{
    setObjectName(ScreenName::kDeviceOBDVC);
    m_obdTableView->setObjectName(QStringLiteral("obdTableView"));
    m_obdTableView->setFrameShape(QFrame::NoFrame);
    m_obdTableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_obdTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_obdTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_obdTableView);
}

void DeviceOBDVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("obd")));
    m_isLoading = true;
    reloadData();
}

void DeviceOBDVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    // Runs at every appearance, so returning to the screen requests the data again.
    loadOBDInfo();
}

void DeviceOBDVC::loadOBDInfo()
{
    // The loading row replaces the current rows while the request is out.
    m_isLoading = true;
    reloadData();
    ServiceRequest::operation(QStringLiteral("GetKVD913KVD913Resp"),
                              QJsonObject{{QStringLiteral("Serialnumber"), m_serialNumber}})
        .showsActivity()
        .read(this, &ObdItemsReading::read, [this](const auto &result) {
            m_isLoading = false;
            if (result.ok()) {
                m_dataList = *result.value;
            } else {
                qCDebug(lcReports) << "failure" << result.call.errorText;
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
            }
            reloadData();
        });
}

void DeviceOBDVC::reloadData()
{
    // Removes every item and its row widget before any new row is added.
    m_obdTableView->clear();
    auto addRow = [this](QWidget *cell, int height) {
        auto *item = new QListWidgetItem(m_obdTableView);
        item->setSizeHint(QSize(0, height));
        m_obdTableView->setItemWidget(item, cell);
    };
    if (m_isLoading) {
        // A fresh row each time: the rows cleared above are deleted later, so none may be reused.
        auto *cell = new LoadingCell;
        // The loading row is sized to the viewport width at the moment the list is built.
        cell->apply(true, false, Qt::gray, m_obdTableView->viewport()->width(), DeviceOBDCell::kRowHeight);
        addRow(cell, DeviceOBDCell::kRowHeight);
        return;
    }
    // No answer yet, or an answer with no rows, shows one centered label.
    if (!m_dataList || m_dataList->rows.isEmpty()) {
        auto *empty = new QLabel(Texts::text(QStringLiteral("no_OBD_data")));
        empty->setObjectName(QStringLiteral("noData"));
        empty->setAlignment(Qt::AlignCenter);
        addRow(empty, DeviceOBDCell::kRowHeight);
        return;
    }
    for (const GetKVD913KVD913RespData &row : m_dataList->rows) {
        auto *cell = new DeviceOBDCell;
        cell->setItem(row);
        addRow(cell, DeviceOBDCell::kRowHeight);
    }
}

QStringList DeviceOBDVC::rowTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_obdTableView->count(); ++i) {
        QWidget *cell = m_obdTableView->itemWidget(m_obdTableView->item(i));
        if (!cell)
            continue;
        // A row that is itself a label, such as the "no data" row, gives its text directly.
        if (auto *label = qobject_cast<QLabel *>(cell)) {
            texts << label->text();
            continue;
        }
        // Other rows give their visible direct child labels joined by line breaks; a DeviceOBDCell
        // gives "name: value unit\nupdate time".
        const QList<QLabel *> labels = cell->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        QStringList lines;
        for (const QLabel *label : labels) {
            if (label->isVisibleTo(cell))
                lines << label->text();
        }
        texts << lines.join(QLatin1Char('\n'));
    }
    return texts;
}
