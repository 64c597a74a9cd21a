#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class LayerTransition;
class Screen;

// The app's one window, 320 x 568. It shows a stack of whole layers: the root screen and the screens
// presented over it (each layer may present one more). A presented layer is the window's; it is deleted
// once it has been dismissed.
//
// Lifecycle: the root appears when the window is first made key and visible; presenting and dismissing
// run the appearance calls of the layer going away and the one coming, in the order willDisappear,
// willAppear, (animation), didDisappear, didAppear. Showing, hiding, minimising or restoring the window
// runs none of them; a return of the window from minimised or hidden is reported as becameActive().
class RootWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize kSize{320, 568};
    // The main screen's size, which screens lay themselves out by.
    static QSize screenSize() { return kSize; }
    static int statusBarHeight();

    explicit RootWindow(QWidget *parent = nullptr);
    ~RootWindow() override;

    // Takes the screen over; a former root is deleted.
    void setRootViewController(Screen *screen);
    Screen *rootViewController() const { return m_layers.isEmpty() ? nullptr : m_layers.first(); }

    // Shows the window; the first time, the root appears and becameActive() follows on the next turn of
    // the event loop (the launch counts as becoming active).
    void makeKeyAndVisible();
    bool isLaunched() const { return m_launched; }

    // The root first, the topmost presented layer last.
    QList<Screen *> layers() const { return m_layers; }
    Screen *topLayer() const { return m_layers.isEmpty() ? nullptr : m_layers.last(); }

    // Presents screen over the layer that holds presenter (the top layer when presenter is in none).
    // Refused, and screen deleted, when that layer already presents one.
    bool present(Screen *presenter, Screen *screen, bool animated, std::function<void()> completion = {});
    // Dismisses the layers above the one that holds requester; when there are none, that layer itself
    // (never the root).
    void dismissFrom(Screen *requester, bool animated, std::function<void()> completion = {});
    Screen *presentingScreenOf(const Screen *screen) const;
    Screen *presentedScreenOf(const Screen *screen) const;

    // Runs a transition under way to its end at once.
    void finishTransition();
    bool isInTransition() const;

Q_SIGNALS:
    void becameActive();
    void resignedActive();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int layerIndexOf(const QWidget *widget) const;
    void run(Screen *from, Screen *to, bool presenting, bool animated, Screen *styleSource,
             std::function<void()> finish);
    void raiseOverlays();
    void markInactive();
    void markActive();
    void forget(QObject *layer);

    QList<Screen *> m_layers;
    QPointer<LayerTransition> m_transition;
    std::function<void()> m_finishTransition;
    bool m_launched = false;
    bool m_inactive = false;
};
