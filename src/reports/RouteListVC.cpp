/*
 * Shows the configured route entries as centred rows 44 px high, each text looked up in the string
 * table and followed by an arrow.
 */
#include "RouteListVC.h"

#include "Singleton.h"
#include "Texts.h"

#include <QJsonArray>
#include <QListWidget>
#include <QVBoxLayout>

RouteListVC::RouteListVC(QWidget *parent)
    : Screen(parent)
    , m_tableView(new QListWidget(this))
{
    setObjectName(QStringLiteral("RouteListVC"));
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

void RouteListVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("travel_info")));
    // A missing key gives an empty array, so the list stays empty; entries that are not strings
    // become empty strings.
    const QJsonArray entries = Singleton::shared().plistDic().value(QStringLiteral("RouteListFor606")).toArray();
    for (const QJsonValue &entry : entries)
        m_dataList.append(entry.toString());
    // The texts are kept as keys, so dataList() returns the configuration's entries rather than
    // what is shown.
    for (const QString &text : std::as_const(m_dataList)) {
        auto *item = new QListWidgetItem(Texts::text(text) + QStringLiteral("  ›"), m_tableView);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, 44));
    }
}
