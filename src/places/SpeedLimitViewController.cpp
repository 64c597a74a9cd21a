/*
 * Runs the speed-limit picker: a grid of sign buttons from 20 to 130. A tap checks the position,
 * draws a fresh id, stores the chosen speed, and shows a confirmation built from the name, speed,
 * coordinates and current time. Confirming sends the report to the service; the screen pops either
 * way. The request is tied to the navigation controller, so its answer is still handled after the
 * screen has gone.
 */
#include "SpeedLimitViewController.h"

#include "AlertBox.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "LocalDates.h"
#include "NavigationController.h"
#include "PlacesLogging.h"
#include "ServiceRequest.h"
#include "SettingsKeys.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUuid>

namespace {

// The day in the interface's language (the system locale may differ from it).
QString dayText(const QDate &day)
{
    // A language code starting with "zh" gets the padded year, month and day form; all others get
    // the locale's long month name.
    if (Texts::language().startsWith(QLatin1String("zh"))) {
        // "%4ld年%2ld月%2ld日": the month and day padded with a blank to two places.
        return QStringLiteral("%1年%2月%3日")
            .arg(day.year(), 4, 10, QLatin1Char(' '))
            .arg(day.month(), 2, 10, QLatin1Char(' '))
            .arg(day.day(), 2, 10, QLatin1Char(' '));
    }
    // Example: a day of 5 March 2024 in "en" gives "March 5, 2024".
    return QLocale(Texts::language()).toString(day, QStringLiteral("MMMM d, yyyy"));
}

} // namespace

SpeedLimitViewController::SpeedLimitViewController(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("SpeedLimitViewController"));
}

// Twelve limits from 20 to 130 in steps of 10; the buttons' tags index this list.
QStringList SpeedLimitViewController::speedArray()
{
    QStringList limits;
    for (int limit = 20; limit <= 130; limit += 10)
        limits.append(QString::number(limit));
    return limits;
}

QString SpeedLimitViewController::confirmationText(const QString &name, const QString &speed, const QString &myLat,
                                                   const QString &myLong, const QDateTime &now)
{
    const QString date = dayText(now.date());
    // The C locale keeps the time in 24-hour digits whatever the interface language.
    const QString time = QLocale::c().toString(now.time(), QStringLiteral("HH:mm"));
    // One call: a camera label holding "%1" must not be filled again.
    return Texts::text(QStringLiteral("limit_lat_time")).arg(name, speed, myLat, myLong, date, time);
}

void SpeedLimitViewController::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("speed_limit_title")));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    const QStringList limits = speedArray();
    QFont font = this->font();
    font.setPixelSize(30);
    // Three columns: limit i sits at column i % 3 and row i / 3, so i = 4 ("60") lands at x = 125,
    // y = 120, and the twelve limits fill four rows.
    for (int i = 0; i < limits.size(); ++i) {
        const int column = i % 3;
        const int row = i / 3;
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("limit_") + limits.at(i));
        button->setGeometry(30 + 95 * column, 20 + 100 * row, 70, 70);
        button->setProperty("tag", i);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(Images::icon(QStringLiteral("limit_speed_btn.png")));
        button->setIconSize(QSize(70, 70));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        auto *label = new QLabel(limits.at(i), button);
        label->setGeometry(0, 1, 70, 70);
        label->setAlignment(Qt::AlignCenter);
        // Three digits in 30 px would spill over the sign's ring.
        QFont sized = font;
        // The limits 100 to 130 have three digits and get 24 px.
        if (limits.at(i).size() > 2)
            sized.setPixelSize(24);
        label->setFont(sized);
        // The label passes clicks through to the button under it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(button, &QPushButton::clicked, this, [this, i] { interClik(i); });
    }
}

void SpeedLimitViewController::interClik(int tag)
{
    const QStringList limits = speedArray();
    // Tags outside the list are ignored.
    if (tag < 0 || tag >= limits.size())
        return;
    if (!m_hasPosition) {
        Helper::showNotify(false, Texts::text(QStringLiteral("position_failed")), this);
        return;
    }
    // Each tap draws a new id, so every confirmed report gets its own id.
    m_guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_myangle = kAngle;
    m_mySpeed = limits.at(tag);
    // Example: tag 4 stores "60" as text and 60.0 as the number sent in the report.
    m_myseed = m_mySpeed.toFloat();
    const QString message = confirmationText(m_myName, m_mySpeed, m_myLat, m_myLong, QDateTime::currentDateTime());
    // Any earlier confirmation is closed first, so one dialog shows at a time.
    if (m_confirmation)
        m_confirmation->close();
    m_confirmation = AlertBox::present(Texts::text(QStringLiteral("prompt")), message, Texts::text(QStringLiteral("done")),
                                       {Texts::text(QStringLiteral("cancel"))},
                                       [self = QPointer<SpeedLimitViewController>(this)](int index) {
                                           // The guarded pointer turns a late answer after the
                                           // screen's destruction into a no-op.
                                           if (self)
                                               self->alertViewClickedButtonAtIndex(index);
                                       });
}

void SpeedLimitViewController::alertViewClickedButtonAtIndex(int index)
{
    // Index 0 sends the report; any index then pops the screen.
    if (index == 0)
        soapRequest();
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SpeedLimitViewController::soapRequest()
{
    // A missing device info sends Name as JSON null; a date that cannot be formatted sends an
    // empty CreteTime.
    const QJsonObject report{
        {QStringLiteral("_id"), m_guid},
        {QStringLiteral("CreteTime"), Tool::stringFromDate(QDateTime::currentDateTime()).value_or(QString())},
        {QStringLiteral("Name"), m_deviceInfo ? m_deviceInfo->Serialnumber : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("Lat"), double(m_mylat)},
        {QStringLiteral("Lng"), double(m_mylong)},
        {QStringLiteral("Angle"), double(m_myangle)},
        {QStringLiteral("Type"), m_myid},
        {QStringLiteral("Speed"), double(m_myseed)},
        {QStringLiteral("LoginName"), Helper::readSettingsByKey(SettingsKeys::kLoginName).value_or(QString())},
    };
    // The screen pops before the answer: the navigation controller outlives it and shows the failure
    // over whatever screen is on top then.
    QPointer<NavigationController> navigation = navigationController();
    // Without a navigation controller the application object keeps the callback alive instead.
    QObject *context = navigation ? static_cast<QObject *>(navigation) : QCoreApplication::instance();
    ServiceRequest::operation(QStringLiteral("SaveEDOGData1"), QJsonObject{{QStringLiteral("Data"), report}})
        .session(ServiceRequest::Session::Stored)
        .showsActivity()
        .command(context, [navigation](bool succeeded, const ServiceCall &call) {
            // On success only the start of the answer is logged.
            if (succeeded) {
                qCDebug(lcPlaces) << "save success:" << call.responseText().left(200);
                return;
            }
            qCWarning(lcPlaces) << "save failure: status" << call.status;
            // If the navigation controller is gone, the failure is logged but no notice is shown.
            QWidget *over = navigation ? static_cast<QWidget *>(navigation->topViewController()) : nullptr;
            if (over)
                Helper::showNotify(false, Texts::text(QStringLiteral("upload_failure")), over);
        });
}
