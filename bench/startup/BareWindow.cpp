// The yardstick of the start-up bench: a bare Qt window of the application's size that says when it first
// painted, then quits.
#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the paint itself has run.
            QTimer::singleShot(0, qApp, [] {
                QTextStream(stdout) << "first paint" << Qt::endl;
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 568);
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
