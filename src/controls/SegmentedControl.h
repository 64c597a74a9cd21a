#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QPushButton;

// A row of joined buttons of which one is selected. A tap on another segment selects it and reports
// valueChanged; choosing a segment in code reports nothing.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget *parent = nullptr);

    void setItems(const QStringList &titles);
    int numberOfSegments() const;
    QString titleForSegment(int index) const;

    // -1 when none is selected.
    int selectedSegmentIndex() const;
    void setSelectedSegmentIndex(int index);

    QPushButton *segment(int index) const;

Q_SIGNALS:
    void valueChanged(int index);

private:
    QButtonGroup *m_group;
    QList<QPushButton *> m_segments;
    int m_lastReported = -1;
};
