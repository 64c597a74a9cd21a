#pragma once

#include "SpeedCameraRecords.h"

#include <QAbstractListModel>
#include <QList>

// The points of the list mode in answer order, then the load-more row.
class EDogListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;
    enum Role { PointRole = Qt::UserRole + 1 };

    explicit EDogListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<EDogData> &points() const { return m_points; }
    bool isLoadMoreRow(int row) const { return row == m_points.size(); }

    void appendPoints(const QList<EDogData> &points);
    // Removes the point with that identifier wherever it is now; false when none has it.
    bool removePoint(const QJsonValue &dogID);
    void clear();

private:
    QList<EDogData> m_points;
};
