#pragma once

#include <QListView>
#include <QSize>

// A list whose content is never smaller than the list itself: a content area below the frame's area
// counts as the frame, so a short list still scrolls and pulls by its full height.
class MyTableView : public QListView
{
    Q_OBJECT
public:
    explicit MyTableView(QWidget *parent = nullptr);

    // The rule: s when its area is at least the frame's area, else the frame's size.
    static QSize contentSizeFor(const QSize &size, const QSize &frame);

    void setContentSize(const QSize &size);
    QSize contentSize() const { return m_contentSize; }

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize m_contentSize;
};
