#pragma once

#include <QPixmap>
#include <QSequentialAnimationGroup>
#include <QWidget>

#include <chrono>

class QGraphicsOpacityEffect;
class QLabel;

// A picture and a text in a dark box, presented for a while inside a view; reports when it is done.
class NoticeOverlay : public QWidget
{
    Q_OBJECT
public:
    NoticeOverlay(const QPixmap &picture, const QString &text, QWidget *parent = nullptr);

    QString text() const;
    bool hasPicture() const;
    // The overlay's alpha while fully shown, 0 to 1.
    void setOpacity(qreal opacity) { m_opacity = qBound(0.0, opacity, 1.0); }
    qreal opacity() const { return m_opacity; }

    // Adds it to view, centred, fades it in over fade, keeps it for duration and fades it out over fade;
    // then presented(). Gone with view, it never reports.
    void present(QWidget *view, std::chrono::milliseconds duration, std::chrono::milliseconds fade);
    bool isPresenting() const;

Q_SIGNALS:
    void presented();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_picture;
    QLabel *m_text;
    QGraphicsOpacityEffect *m_effect;
    QSequentialAnimationGroup m_presentation;
    qreal m_opacity = 1.0;
};
