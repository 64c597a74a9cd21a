#pragma once

#include <QByteArray>
#include <QPushButton>

// A press-and-hold button: pressing runs the operation named by startRecord on the button itself,
// releasing runs endRecord. Operations are invokable methods without arguments, named without "()";
// a name the button does not have runs nothing. Presses never reach the button's own handling, so it
// emits no clicked().
class RecordButton : public QPushButton
{
    Q_OBJECT
public:
    explicit RecordButton(QWidget *parent = nullptr);

    void setStartRecord(const QByteArray &operation) { m_startRecord = operation; }
    QByteArray startRecord() const { return m_startRecord; }
    void setEndRecord(const QByteArray &operation) { m_endRecord = operation; }
    QByteArray endRecord() const { return m_endRecord; }

    // True when the button has an invokable method of that name taking no argument.
    bool respondsToOperation(const QByteArray &operation) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void perform(const QByteArray &operation);

    QByteArray m_startRecord;
    QByteArray m_endRecord;
};
