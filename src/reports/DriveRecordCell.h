#pragma once

#include "ReportRecords.h"

#include <QPixmap>
#include <QStyledItemDelegate>

// A drive row, 60 px high and painted: start and end ("MM/dd/yyyy HH:mm:ss", local) joined by the text of
// "drive_time_joiner", and an arrow that points up while the row's folder is open in a FolderTableView, down
// otherwise.
class DriveRecordCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;
    static inline const QString reuseIdentifier = QStringLiteral("DriveRecordCell");

    explicit DriveRecordCell(QObject *parent = nullptr);

    static QString titleText(const DriverRecord &record);
    // "UpAccessory.png" or "DownAccessory.png".
    static QString arrowImageName(bool up);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap m_up;
    QPixmap m_down;
};
