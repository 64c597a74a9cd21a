#include "KeyboardLift.h"
#include "OnScreenKeyboard.h"
#include "TestRegistry.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace {

constexpr int kSlideMs = 250;
constexpr int kKeyboard = 240;

// Animations move only when the test steps the clock: a slide stays mid-way as long as it is told to.
class SteppedAnimationDriver : public QAnimationDriver
{
public:
    SteppedAnimationDriver() { install(); }
    ~SteppedAnimationDriver() override { uninstall(); }

    void step(int ms)
    {
        // A slide started just now joins the animation timer on the next turn of the loop, and the timer
        // starts on the turn after.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        m_elapsed += ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

// A 320x480 popup filling its window, its field near the bottom edge, lifted with a slide.
struct LiftFixture
{
    explicit LiftFixture(KeyboardLift::Target target)
    {
        window.resize(320, 480);
        popup = new QWidget(&window);
        popup->setGeometry(0, 0, 320, 480);
        field = new QLineEdit(popup);
        field->setGeometry(10, 440, 300, 34);
        auto *lift = new KeyboardLift(field, popup, target);
        lift->setSlideDuration(kSlideMs);
        window.show();
        window.activateWindow();
    }

    SteppedAnimationDriver clock;
    QWidget window;
    QWidget *popup = nullptr;
    QLineEdit *field = nullptr;
};

} // namespace

class KeyboardLiftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { OnScreenKeyboard::shared().clearStandIn(); }

    void editingAgainDuringTheSlideDownComesBackToRest_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("liftedY");
        QTest::addColumn<bool>("keyboardGoes");
        // The field's top (440) + 32 - (480 - 216) lifts by 208.
        const struct
        {
            const char *name;
            KeyboardLift::Target target;
            int liftedY;
        } targets[] = {{"by the keyboard's height", KeyboardLift::Target::ByKeyboardHeight, -kKeyboard},
                       {"from the saved frame", KeyboardLift::Target::FromSavedFrame, -208 + 100},
                       {"above the top", KeyboardLift::Target::AboveTop, -208}};
        for (const auto &t : targets) {
            QTest::addRow("%s, focus leaves", t.name) << int(t.target) << t.liftedY << false;
            QTest::addRow("%s, keyboard goes", t.name) << int(t.target) << t.liftedY << true;
        }
    }

    // Editing ends, the popup starts down, editing begins again before it arrives and ends (the field lets go
    // or the keyboard goes): the popup comes back where it rests, and stays there.
    void editingAgainDuringTheSlideDownComesBackToRest()
    {
        QFETCH(int, target);
        QFETCH(int, liftedY);
        QFETCH(bool, keyboardGoes);
        LiftFixture f{KeyboardLift::Target(target)};
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        OnScreenKeyboard::shared().setStandIn(kKeyboard);
        const QPoint rest(0, 0);
        const QPoint lifted(0, liftedY);

        f.field->setFocus();
        QVERIFY(f.field->hasFocus());
        f.clock.step(kSlideMs);
        QCOMPARE(f.popup->pos(), lifted);

        f.field->clearFocus();
        f.clock.step(kSlideMs * 2 / 5);
        QVERIFY2(f.popup->y() > lifted.y() && f.popup->y() < rest.y(), "the slide down is under way");

        f.field->setFocus();
        QVERIFY(f.field->hasFocus());
        f.clock.step(kSlideMs);
        QCOMPARE(f.popup->pos(), lifted);

        if (keyboardGoes)
            OnScreenKeyboard::shared().setStandIn(std::nullopt);
        else
            f.field->clearFocus();
        f.clock.step(kSlideMs);
        QCOMPARE(f.popup->pos(), rest);

        if (keyboardGoes)
            f.field->clearFocus();
        else
            OnScreenKeyboard::shared().setStandIn(std::nullopt);
        f.clock.step(kSlideMs);
        QCOMPARE(f.popup->pos(), rest);
    }
};

VG_TEST(KeyboardLiftTest)
#include "KeyboardLiftTest.moc"
