#pragma once

#include "DeviceListRecords.h"

#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QStyledItemDelegate>

// The row of a device list, painted (no widget per row, so lists of thousands stay smooth): an icon and
// a line for the name, the last address and the last fix time, at fixed places in an 80 px row, over the
// "cell_background" pattern with a disclosure mark. The selected look (white text, the "_selected"
// icons, the "cell_back_gray" pattern) shows for a selected row and for a row whose CurrentRole is true.
//
// The model answers DeviceRole with the row (QVariant::fromValue(MobileDeviceAndLocation)); the lines
// follow the device list's rule below unless the model answers FirstLineRole, SecondLineRole or
// ThirdLineRole with a text of its own. DeviceCell::data() answers all of these for a row.
class DeviceCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        DeviceRole = Qt::UserRole + 100,    // MobileDeviceAndLocation
        FirstLineRole,                      // QString, overrides firstLabelText()
        SecondLineRole,                     // QString, overrides secondLabelText()
        ThirdLineRole,                      // QString, overrides thirdLabelText()
        CurrentRole,                        // bool: the selected look without being selected
    };

    static constexpr int kRowHeight = 80;
    static inline const QString reuseIdentifier = QStringLiteral("DeviceCell");

    explicit DeviceCell(QObject *parent = nullptr);

    // "name: DeviceName (online)": "offline" when the integer value of deviceOnlineState is 1.
    static QString firstLabelText(const MobileDeviceAndLocation &row);
    // The same in width pixels of metrics' font: the name shortened with "…" where the whole does not fit.
    static QString firstLabelText(const MobileDeviceAndLocation &row, const QFontMetrics &metrics, int width);
    // The address, as it came.
    static QString secondLabelText(const MobileDeviceAndLocation &row);
    // "last_location_format" with GpsTime less its last three characters (seconds); a shorter text whole.
    static QString thirdLabelText(const MobileDeviceAndLocation &row);
    // What a model answers for row: DeviceRole, the three line roles, Qt::DisplayRole (the first line)
    // and Qt::AccessibleTextRole; an invalid QVariant for other roles.
    static QVariant data(const MobileDeviceAndLocation &row, int role);

    // The three lines as painted in a row of the index: each shortened with "…" to its room; on the device
    // list's own first line only the name is shortened, so "name:" and the state stay readable.
    QStringList shownLines(const QModelIndex &index) const;

    // Paints one row into rect; the delegate's paint() uses it, a widget can too.
    void paintRow(QPainter *painter, const QRect &rect, const QString &first, const QString &second,
                  const QString &third, bool selectedLook) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Look
    {
        QPixmap name;
        QPixmap address;
        QPixmap time;
    };

    Look m_normal;
    Look m_selected;
    QPixmap m_background;
    QPixmap m_selectedBackground;
    QFont m_firstFont;
    QFont m_smallFont;
};

