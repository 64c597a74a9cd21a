#pragma once

#include "SpeedCameraRecords.h"

#include <QFrame>

class QLabel;

// One point as a card of the picker mode: its type, position and limit. A tap anywhere on it reports
// tapped.
class EDogView : public QFrame
{
    Q_OBJECT
public:
    explicit EDogView(QWidget *parent = nullptr);

    void setPoint(const EDogData &point);
    const EDogData &point() const { return m_point; }

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *lngLabel() const { return m_lngLabel; }
    QLabel *latLabel() const { return m_latLabel; }
    QLabel *speedLabel() const { return m_speedLabel; }
    QLabel *serialNumberLabel() const { return m_serialNumberLabel; }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    EDogData m_point;
    QLabel *m_nameLabel;
    QLabel *m_lngLabel;
    QLabel *m_latLabel;
    QLabel *m_speedLabel;
    QLabel *m_serialNumberLabel;
};
