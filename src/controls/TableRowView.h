#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// One row of a table built from widgets: an optional picture, a text, a detail text (on the right in the
// value style, under the text in the subtitle style) and an accessory (a disclosure chevron or a widget of the caller's). A tap flashes the
// selected background and reports tapped().
class TableRowView : public QWidget
{
    Q_OBJECT
public:
    enum Style { Default, Value1, Subtitle };
    enum AccessoryType { NoAccessory, DisclosureIndicator };

    static constexpr int kMargin = 15;
    static constexpr int kImageSide = 30;
    // A release further than this from its press is a drag (a swipe, a scroll), not a tap.
    static constexpr int kTapSlop = 20;

    TableRowView(Style style, int height, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    QLabel *imageView() const { return m_imageView; }
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *detailTextLabel() const { return m_detailTextLabel; }

    // The texts go through here so the row lays itself out again.
    void setText(const QString &text);
    QString text() const;
    void setDetailText(const QString &text);
    QString detailText() const;

    // By picture name; an empty name or a picture that does not exist shows none.
    void setImage(const QString &name);
    bool hasImage() const;

    void setAccessoryType(AccessoryType type);
    AccessoryType accessoryType() const { return m_accessoryType; }
    // A widget in place of the accessory, the row's from now on; none removes it.
    void setAccessoryView(QWidget *view);
    QWidget *accessoryView() const { return m_accessoryView; }

    // Without selection a tap neither flashes nor reports.
    void setSelectionEnabled(bool enabled) { m_selectionEnabled = enabled; }
    bool selectionEnabled() const { return m_selectionEnabled; }
    // The background shown while the row is pressed; the row's from now on.
    void setSelectedBackgroundView(QWidget *view);
    bool isHighlighted() const;

    // As a tap: flash and report.
    void tap();

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    void setHighlighted(bool highlighted);

    Style m_style;
    QLabel *m_imageView;
    QLabel *m_textLabel;
    QLabel *m_detailTextLabel;
    QPointer<QWidget> m_accessoryView;
    QPointer<QWidget> m_selectedBackground;
    AccessoryType m_accessoryType = NoAccessory;
    bool m_selectionEnabled = true;
    bool m_pressed = false;
    QPoint m_pressPos;
};
