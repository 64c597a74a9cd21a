/*
 * Builds the camera-type grid of the report screen and, on a tap, opens one shared speed-limit
 * screen with the tapped type, the chosen device and the phone's last fix. A tap also restarts
 * position tracking. Each new fix is stored as a coordinate and as two "%f" texts, and is handed
 * on to the speed-limit screen once that screen exists.
 */
#include "CloudDogVC.h"

#include "Images.h"
#include "LocationService.h"
#include "NavigationController.h"
#include "PlacesLogging.h"
#include "RootWindow.h"
#include "SpeedLimitViewController.h"
#include "Texts.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

CloudDogVC::CloudDogVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("CloudDogVC"));
}

// The id at each position goes with the label at the same position in the label list, and
// imageViewTouch pairs them by index.
QStringList CloudDogVC::idArray()
{
    return {QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("4"),  QStringLiteral("17"), QStringLiteral("5"),
            QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("3"),  QStringLiteral("20"),
            QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
            QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("9"),  QStringLiteral("18"), QStringLiteral("19"),
            QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25"),
            QStringLiteral("26"), QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("30"),
            QStringLiteral("31")};
}

void CloudDogVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("clouddog")));
    m_labelArray = {Texts::text(QStringLiteral("name_arr"))};
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setGeometry(0, 0, 320, RootWindow::screenSize().height() == 568 ? 568 : 480);
    auto *content = new QWidget;
    content->resize(320, 850);
    content->setAutoFillBackground(false);
    QFont font = content->font();
    font.setPixelSize(11);
    // Three cells per row. Entry 4, for example, is column 1, row 1, so its icon sits at (137, 95)
    // and its label at (112, 137).
    for (int i = 0; i < m_labelArray.size(); ++i) {
        const int column = i % 3;
        const int row = i / 3;
        auto *icon = new QPushButton(content);
        icon->setObjectName(QStringLiteral("typeCell"));
        icon->setProperty("tag", i);
        icon->setGeometry(25 + 112 * column, 25 + 70 * row, 38, 33);
        icon->setIcon(Images::icon(QStringLiteral("limit_speed_alarm.png")));
        icon->setIconSize(QSize(38, 33));
        icon->setFocusPolicy(Qt::NoFocus);
        icon->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(icon, &QPushButton::clicked, this, [this, i] { imageViewTouch(i); });
        auto *label = new QLabel(m_labelArray.at(i), content);
        label->setObjectName(QStringLiteral("typeLabel"));
        // Wider than the icon's column so a longer label is not cut.
        label->setGeometry(2 + 110 * column, 67 + 70 * row, 100, 15);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    }
    m_scrollView->setWidget(content);
    // Creates the speed-limit screen now, hidden, so a tap only has to push it.
    reusedSpeedLimit();
}

void CloudDogVC::imageViewTouch(int index)
{
    const QStringList ids = idArray();
    // Both lists are checked because the label list holds one entry and the id list many. Index 0
    // gives label 0 and id "1", stored as the number 1.
    if (index < 0 || index >= m_labelArray.size() || index >= ids.size())
        return;
    m_labelStr = m_labelArray.at(index);
    m_idStr = ids.at(index);
    m_idInt = m_idStr.toLongLong();
    enterController();
}

SpeedLimitViewController *CloudDogVC::reusedSpeedLimit()
{
    // One for the screen's life: its grid is built once and it keeps the last fix between reports.
    if (!m_speedLim) {
        m_speedLim = new SpeedLimitViewController(this);
        m_speedLim->hide();
        m_speedLim->setKeeper(this);
        handOverPosition(m_speedLim);
    }
    return m_speedLim;
}

void CloudDogVC::enterController()
{
    SpeedLimitViewController *screen = reusedSpeedLimit();
    screen->setMyid(m_idInt);
    screen->setMyName(m_labelStr);
    // Each entry restarts position tracking with a new service. Until that service's first fix
    // arrives, the speed-limit screen keeps the fix it was handed before.
    upstarLBS();
    // A device is passed only once one has been set on this screen.
    if (m_deviceInfo)
        screen->setDeviceInfo(*m_deviceInfo);
    // Nothing is pushed when this screen has no navigation controller.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, false);
}

void CloudDogVC::upstarLBS()
{
    // The old service is scheduled for deletion rather than deleted at once, and the guarded
    // pointer then holds the new one.
    if (m_locManagerDog)
        m_locManagerDog->deleteLater();
    m_locManagerDog = new LocationService(this);
    m_locManagerDog->setBestAccuracy();
    m_locManagerDog->setDistanceFilter(LocationService::kDefaultDistanceFilter);
    connect(m_locManagerDog, &LocationService::didUpdateLocation, this,
            [this](const QGeoPositionInfo &location) { didUpdateToLocation(location); });
    connect(m_locManagerDog, &LocationService::didFail, this,
            [](const QString &reason) { qCWarning(lcPlaces) << "location failed:" << reason; });
    m_locManagerDog->startUpdatingLocation();
}

void CloudDogVC::didUpdateToLocation(const QGeoPositionInfo &location)
{
    m_fix = location.coordinate();
    // "%f" keeps six decimals, so 31.2 becomes "31.200000".
    m_latitude = QString::asprintf("%f", m_fix->latitude());
    m_longitude = QString::asprintf("%f", m_fix->longitude());
    // A fix that arrives before the speed-limit screen exists is kept and handed over when
    // reusedSpeedLimit creates the screen.
    if (m_speedLim)
        handOverPosition(m_speedLim);
}

void CloudDogVC::handOverPosition(SpeedLimitViewController *screen) const
{
    // Before the first fix nothing is set, and the screen keeps its earlier values.
    if (!m_fix)
        return;
    // The float setters get the coordinates narrowed to single precision, and the text setters get
    // the "%f" texts.
    screen->setMylat(float(m_fix->latitude()));
    screen->setMylong(float(m_fix->longitude()));
    screen->setMyLong(m_latitude);
    screen->setMyLat(m_longitude);
}
