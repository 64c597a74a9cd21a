#pragma once

#include <QGraphicsObject>
#include <QPixmap>
#include <QPointer>

class AnnotationView;

// The map's standard callout over a selected view: its annotation's title and subtitle as plain text
// and, when the view asks for one, a detail button on the right.
class CalloutBubble : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr double kArrowHeight = 10.0;
    static constexpr double kMaxWidth = 280.0;

    explicit CalloutBubble(AnnotationView *view);

    AnnotationView *annotationView() const { return m_view; }
    // Follows the view's annotation's texts and place.
    void refresh();

    // The detail button's area in the item's coordinates; empty without one.
    QRectF accessoryRect() const { return m_accessory; }
    QRectF bodyRect() const { return m_body; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPointer<AnnotationView> m_view;
    QString m_title;
    QString m_subtitle;
    QRectF m_body;        // the bubble without its arrow; the arrow tip is at (0, 0)
    QRectF m_accessory;
    QPixmap m_accessoryPicture;
};
