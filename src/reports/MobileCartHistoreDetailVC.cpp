/*
 * Shows one SIM bill record as a read-only two-column table of 14 rows, with a translated label on
 * the left and its value on the right. rowKey and rowValue map the same row index to a
 * string-table key and to a formatted field. viewDidLoad fills every row from m_mobileCartHistore,
 * so the record has to be set before the view loads.
 */
#include "MobileCartHistoreDetailVC.h"

#include "HelperSettings.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString text(const QJsonValue &value)
{
    // A string value goes through Helper::isNotNullString and becomes empty when that gives
    // nothing; other JSON values are shown by ValueKinds::display.
    if (value.isString())
        return Helper::isNotNullString(value.toString()).value_or(QString());
    return ValueKinds::display(value);
}

QString date(const std::optional<QDateTime> &value)
{
    // An absent date gives an empty cell.
    return value ? QLocale::c().toString(value->toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

MobileCartHistoreDetailVC::MobileCartHistoreDetailVC(QWidget *parent)
    : Screen(parent)
    , m_tv(new QTableWidget(kRows, 2, this))
{
    setObjectName(QStringLiteral("MobileCartHistoreDetailVC"));
    m_tv->setObjectName(QStringLiteral("tv"));
    m_tv->setFrameShape(QFrame::NoFrame);
    m_tv->horizontalHeader()->hide();
    m_tv->verticalHeader()->hide();
    m_tv->setShowGrid(false);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setFocusPolicy(Qt::NoFocus);
    m_tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label column fits its text, and the value column takes the remaining width.
    m_tv->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tv->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tv->verticalHeader()->setDefaultSectionSize(34);
    m_tv->setStyleSheet(QStringLiteral("QTableWidget::item { border-bottom: 1px solid #e6e6e6; padding: 0 8px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tv);
}

QString MobileCartHistoreDetailVC::rowKey(int row)
{
    static const QStringList keys{
        QStringLiteral("charge_time"), QStringLiteral("telephone_num"), QStringLiteral("user_state"),
        QStringLiteral("product_name"), QStringLiteral("open_internet_time"), QStringLiteral("charge_expenses"),
        QStringLiteral("month_expenses"), QStringLiteral("sound_expenses"), QStringLiteral("sms_expenses"),
        QStringLiteral("gprs_expenses"), QStringLiteral("over_gprs"), QStringLiteral("totalize_arrearage"),
        QStringLiteral("totalize_balance"), QStringLiteral("update_time"),
    };
    // A row outside 0 to 13 gives an empty key.
    return keys.value(row);
}

QString MobileCartHistoreDetailVC::rowValue(const MobileCartHistore &record, int row)
{
    // The cases follow the order of the keys in rowKey; rows 4 and 13 are dates, and rows 5 to 12
    // are shown by ValueKinds::display.
    switch (row) {
    case 0: return text(record.cTime);
    case 1: return text(record.cPhoneNum);
    case 2: return text(record.cState);
    case 3: return text(record.cProductName);
    case 4: return date(record.cOpenTime);
    case 5: return ValueKinds::display(record.fBill);
    case 6: return ValueKinds::display(record.fMonthLyrent);
    case 7: return ValueKinds::display(record.fSound);
    case 8: return ValueKinds::display(record.fSMS);
    case 9: return ValueKinds::display(record.fGPRS);
    case 10: return ValueKinds::display(record.fOverGPRS);
    case 11: return ValueKinds::display(record.fArrearage);
    case 12: return ValueKinds::display(record.fBalance);
    case 13: return date(record.updateTime);
    default: return {};
    }
}

void MobileCartHistoreDetailVC::viewDidLoad()
{
    // The cells are written once here, so setting a new record later does not refresh them.
    for (int row = 0; row < kRows; ++row) {
        auto *label = new QTableWidgetItem(Texts::text(rowKey(row)));
        label->setForeground(Qt::darkGray);
        auto *value = new QTableWidgetItem(rowValue(m_mobileCartHistore, row));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of both items.
        m_tv->setItem(row, 0, label);
        m_tv->setItem(row, 1, value);
    }
}
