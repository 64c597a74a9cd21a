#pragma once

#include <QWidget>

class QLabel;

// A row with a title on the left, a detail text and an up/down arrow on the right (an expandable row).
class Cell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit Cell(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *arrowImageView() const { return m_arrowImageView; }
    QLabel *detailLabel() const { return m_detailLabel; }

    // "UpAccessory" when up, else "DownAccessory".
    void changeArrowWithUp(bool up);
    bool isArrowUp() const { return m_arrowUp; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel;
    QLabel *m_arrowImageView;
    QLabel *m_detailLabel;
    bool m_arrowUp = false;
};
