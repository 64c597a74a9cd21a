#pragma once

#include <QColor>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>

class QLabel;

// A coloured strip with one line of white bold text that slides into sight by its own height, stays,
// slides back and removes itself. Placed on a scroll area (a list), it is drawn over the visible top of
// the list, wherever the list is scrolled.
class TipAnimationView : public QWidget
{
    Q_OBJECT
public:
    struct Timing
    {
        std::chrono::milliseconds move{400};        // each slide
        std::chrono::milliseconds hold{1200};       // in sight between the slides
        // From creation to removal at the latest, so a banner whose slides were stopped still goes.
        std::chrono::milliseconds removal{3000};
    };
    // Timing of banners made from now on (tests shorten it).
    static void setTiming(const Timing &timing);
    static Timing timing();

    static constexpr QRect kListFrame{0, -34, 320, 34};
    static inline const QColor kListColor = QColor(90, 174, 238, 204);

    // Starts at once; give the parent here or add it to one right after.
    TipAnimationView(const QRect &frame, bool isToDown, const QString &title, const QColor &bgColor,
                     QWidget *parent = nullptr);

    // The banner of list screens over parent: just above its top, as wide as parent, sliding down.
    static TipAnimationView *showOn(QWidget *parent, const QString &title);

    QLabel *lblTitle() const { return m_lblTitle; }
    bool isDown() const { return m_isDown; }

    // The two slides: "go" into sight and "back" after the hold.
    void start();
    void back();
    // End of a slide; nothing happens unless it ran to its end.
    void stop(const QString &animationID, bool finished);

Q_SIGNALS:
    void animationStopped(const QString &animationID);

private:
    void slide(const QString &animationID, int dy);

    QLabel *m_lblTitle;
    QVariantAnimation m_slide;
    QTimer m_hold;
    QTimer m_removal;
    QString m_animationID;
    bool m_isDown;
};
