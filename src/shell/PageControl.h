#pragma once

#include <QWidget>

// A row of page dots, the current one white. A tap right of the current dot goes one page on, left of it
// one page back, and reports valueChanged; setting the page in code reports nothing.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    // Hidden while there is one page or none.
    void setHidesForSinglePage(bool hides);

Q_SIGNALS:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF dotCentre(int page) const;
    void updateVisibility();

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
};
