/*
 * Runs a paced vehicle scan. m_pacer steps a striped bar over a random 2 to 9 seconds while a
 * frame animation plays and "GetKVD913KVD913Resp" is requested. When the bar fills, the list fades
 * in with the item names or a single no-data row, and an answer that arrives later redraws it.
 * m_phase ties these together: steps count only while Scanning, and an answer redraws the list
 * only once Finished. A separate result view shows a "GetOBDStateInfoDeviceState" reading with a
 * needle sweep, and travel moves the bar toward a fraction on its own timer.
 */
#include "VehicleExamineVC.h"

#include "DashboardReading.h"
#include "DeviceOBDCell.h"
#include "ExamineFrames.h"
#include "ExamineResultView.h"
#include "FrameAnimationView.h"
#include "HelperViews.h"
#include "ObdItemsReading.h"
#include "ReportsLogging.h"
#include "RootWindow.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "StripedProgressBar.h"
#include "Texts.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Layout in pixels: the list starts 5 px below the 90 px status strip, and the animation starts at
// 100.
constexpr QRect kStateLabelFrame(40, 20, 240, 30);
constexpr int kBarTop = 50;
constexpr int kBarHeight = 22;
constexpr int kBarMargin = 40;
constexpr int kExViewHeight = 90;
constexpr int kTableTop = 95;
constexpr int kImageTop = 100;

} // namespace

VehicleExamineVC::VehicleExamineVC(QWidget *parent)
    : Screen(parent)
    , m_random([] { return QRandomGenerator::global()->generate(); })
{
    setObjectName(ScreenName::kVehicleExamineVC);
    // Precise timing keeps the step interval close to the interval computed in startScan.
    m_pacer.setTimerType(Qt::PreciseTimer);
    connect(&m_pacer, &QTimer::timeout, this, &VehicleExamineVC::paceStep);
    m_travel.setInterval(kTravelStepMs);
    connect(&m_travel, &QTimer::timeout, this, &VehicleExamineVC::travelStep);
}

VehicleExamineVC::~VehicleExamineVC() = default;

void VehicleExamineVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("physical_examination")));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("VehicleExamineVC { background: white; }"));

    m_scanView = new QWidget(this);
    m_exView = new QWidget(m_scanView);
    m_exView->setObjectName(QStringLiteral("exView"));
    m_examineStateLabel = new QLabel(m_exView);
    m_examineStateLabel->setObjectName(QStringLiteral("examineStateLabel"));
    m_examineStateLabel->setTextFormat(Qt::PlainText);
    m_progressView = new StripedProgressBar(m_exView);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    m_progressView->setColor(kBarColor);
    m_progressView->setFlat(true);
    m_progressView->setValue(0);
    m_progressView->setAnimating(true);
    m_progressView->setShowsText(false);

    m_tableView = new QListWidget(m_scanView);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every row gets the same kRowHeight in reloadTable, so uniform sizes hold.
    m_tableView->setUniformItemSizes(true);
    // Odd rows tinted. The padding needs the item's box rule, which paints the item's background itself, so
    // the tint comes from the alternate rows rather than from each item.
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setStyleSheet(
        QStringLiteral("QListWidget::item { padding-left: 12px; padding-right: 12px; border: 0px; color: #333;"
                       " background: white; }"
                       "QListWidget::item:alternate { background: %1; }")
            .arg(kTintedRow.name()));
    m_tableView->hide();

    m_imageView = new FrameAnimationView(m_scanView);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setImage(ExamineFrames::frame(0));
    m_imageView->setAnimationImages(ExamineFrames::kCount, &ExamineFrames::frame);
    m_imageView->setAnimationDuration(kAnimationCycleMs);
    m_imageView->setAnimationRepeatCount(kAnimationCycles);

    m_resultView = new ExamineResultView(this);
    m_resultView->hide();

    m_reveal = new QPropertyAnimation(this);
    m_reveal->setPropertyName("opacity");
    m_reveal->setDuration(kRevealMs);
    m_reveal->setStartValue(0.0);
    m_reveal->setEndValue(1.0);
    // The effect would otherwise keep redrawing the list off screen on every scroll.
    connect(m_reveal, &QPropertyAnimation::finished, this, [this] { m_tableView->setGraphicsEffect(nullptr); });

    placeViews();
}

void VehicleExamineVC::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    placeViews();
}

void VehicleExamineVC::placeViews()
{
    // Resize events can arrive before viewDidLoad has built the views, so nothing is placed until
    // m_scanView exists.
    if (!isViewLoaded() || !m_scanView)
        return;
    const int w = width();
    m_scanView->setGeometry(rect());
    m_exView->setGeometry(0, 0, w, kExViewHeight);
    m_examineStateLabel->setGeometry(kStateLabelFrame);
    m_progressView->setGeometry(kBarMargin, kBarTop, w - 2 * kBarMargin, kBarHeight);
    // Clamped so a screen shorter than 95 px gives the list a height of 0 rather than a negative
    // one.
    m_tableView->setGeometry(0, kTableTop, w, std::max(height() - kTableTop, 0));
    m_imageView->setGeometry((w - ExamineFrames::kSize.width()) / 2, kImageTop, ExamineFrames::kSize.width(),
                             ExamineFrames::kSize.height());
    // A hidden result view is left unsized; initExamineResultView sizes it when it is shown.
    if (m_resultView->isVisible())
        m_resultView->setGeometry(rect());
}

void VehicleExamineVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    startScan();
}

void VehicleExamineVC::viewWillDisappear(bool animated)
{
    Screen::viewWillDisappear(animated);
    // Nobody sees the scan any more; the next appearance starts a fresh one.
    stopTimers();
    // A Finished scan keeps its phase, while stray pacer ticks are ignored once the phase leaves
    // Scanning.
    if (m_phase == Phase::Scanning)
        m_phase = Phase::Idle;
}

void VehicleExamineVC::stopTimers()
{
    m_pacer.stop();
    m_travel.stop();
    m_imageView->stopAnimating();
    m_resultView->stopNeedleSweep();
}

void VehicleExamineVC::startScan()
{
    // Any earlier fade is stopped and its effect removed, so a new scan never starts with a
    // half-transparent list.
    m_pacer.stop();
    m_reveal->stop();
    m_tableView->setGraphicsEffect(nullptr);
    m_phase = Phase::Scanning;

    m_progressView->setValue(0);
    m_progressView->setAnimating(true);
    m_examineStateLabel->setText(Texts::text(QStringLiteral("scan_in")));
    m_tableView->clear();
    m_tableView->hide();
    m_imageView->show();
    m_imageView->startAnimating();

    // Gives 2 to 9 seconds: a random value of 13 gives 13 & 7 = 5, so 7 seconds.
    m_examineTime = 2 + int(m_random() & 7u);
    // A positive m_stepIntervalMs replaces the computed interval; otherwise 7 s spreads 7000 ms
    // over kSteps steps.
    m_pacer.setInterval(m_stepIntervalMs > 0 ? m_stepIntervalMs : m_examineTime * 1000 / StripedProgressBar::kSteps);
    // The request goes out before pacing starts, and its answer may come before or after the bar
    // fills; both cases are handled below.
    loadOBDInfo();
    m_pacer.start();
}

void VehicleExamineVC::paceStep()
{
    if (m_phase != Phase::Scanning)
        return;
    const bool full = m_progressView->advance();
    const int step = m_progressView->value();
    // A dot is added every 10 steps, and every 30 steps the text resets: step 10 shows "scan_in.",
    // 20 shows "scan_in..", and 30 shows "scan_in" again.
    if (step % 30 == 0)
        m_examineStateLabel->setText(Texts::text(QStringLiteral("scan_in")));
    else if (step % 10 == 0)
        m_examineStateLabel->setText(m_examineStateLabel->text() + QLatin1Char('.'));
    if (full)
        endScan();
}

void VehicleExamineVC::endScan()
{
    m_pacer.stop();
    // Forced to full so the bar ends at kSteps.
    m_progressView->setValue(StripedProgressBar::kSteps);
    m_progressView->setAnimating(false);
    m_imageView->stopAnimating();
    m_imageView->hide();
    m_phase = Phase::Finished;
    showResult();
    revealTable();
}

void VehicleExamineVC::showResult()
{
    reloadTable();
    // Also false when no answer has arrived yet, so "scan_failed" shows until a later answer calls
    // showResult again.
    const bool found = m_dataList && !m_dataList->rows.isEmpty();
    m_examineStateLabel->setText(Texts::text(found ? QStringLiteral("scan_finish") : QStringLiteral("scan_failed")));
}

void VehicleExamineVC::revealTable()
{
    m_tableView->show();
    // With animations off, the list simply appears and no effect is installed.
    if (!Screen::animationsEnabled())
        return;
    auto *fade = new QGraphicsOpacityEffect(m_tableView);
    fade->setOpacity(0.0);
    // setGraphicsEffect deletes any effect already installed, so each reveal can make a fresh one.
    m_tableView->setGraphicsEffect(fade);
    m_reveal->setTargetObject(fade);
    m_reveal->start();
}

void VehicleExamineVC::reloadTable()
{
    m_tableView->clear();
    auto addRow = [this](const QString &text, Qt::Alignment alignment) {
        auto *item = new QListWidgetItem(text, m_tableView);
        item->setTextAlignment(alignment | Qt::AlignVCenter);
        item->setSizeHint(QSize(0, kRowHeight));
        // Enabled but not selectable, so the rows can be read and not picked.
        item->setFlags(Qt::ItemIsEnabled);
    };
    if (!m_dataList || m_dataList->rows.isEmpty()) {
        addRow(Texts::text(QStringLiteral("no_scan_to_OBD_news")), Qt::AlignHCenter);
        return;
    }
    for (const GetKVD913KVD913RespData &row : m_dataList->rows)
        addRow(DeviceOBDCell::nameText(row), Qt::AlignLeft);
}

QStringList VehicleExamineVC::rowTexts() const
{
    QStringList texts;
    // The null test lets this run before viewDidLoad and return an empty list.
    for (int i = 0; m_tableView && i < m_tableView->count(); ++i)
        texts << m_tableView->item(i)->text();
    return texts;
}

void VehicleExamineVC::loadOBDInfo()
{
    ServiceRequest::operation(QStringLiteral("GetKVD913KVD913Resp"),
                              QJsonObject{{QStringLiteral("Serialnumber"), m_serialNumber}})
        .read(this, &ObdItemsReading::read, [this](const ServiceRequest::Result<ItemList> &result) {
            if (!result.ok()) {
                qCDebug(lcReports) << "failure" << result.call.errorText;
                // Without this, a dead link would read as a vehicle without data.
                if (isAppearing())
                    Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            m_dataList = *result.value;
            // An answer during the scan is only stored; endScan's showResult draws it.
            if (m_phase == Phase::Finished)
                showResult();
        });
}

void VehicleExamineVC::initExamineResultView()
{
    // The scan views are hidden, and the result view is sized to the whole screen and raised above
    // them.
    m_scanView->hide();
    m_resultView->setGeometry(rect());
    m_resultView->show();
    m_resultView->raise();
    m_resultView->placeParts(RootWindow::screenSize().height());
}

void VehicleExamineVC::loadOBDInfo2()
{
    ServiceRequest::operation(QStringLiteral("GetOBDStateInfoDeviceState"),
                              QJsonObject{{QStringLiteral("Serialnumber"), m_serialNumber}})
        .showsActivity()
        .read(this, &DashboardReading::read, [this](const ServiceRequest::Result<DashboardReading::Answer> &result) {
            if (!result.ok()) {
                qCDebug(lcReports) << "failure" << result.call.errorText;
                return;
            }
            // Without a reading, the previous m_obdInfo is shown again.
            if (result.value->reading)
                m_obdInfo = *result.value->reading;
            obdInfoWillAppear();
        });
}

void VehicleExamineVC::obdInfoWillAppear()
{
    if (m_resultView)
        m_resultView->showReading(m_obdInfo);
}

void VehicleExamineVC::doAnimateWithSpeed()
{
    if (m_resultView)
        m_resultView->startNeedleSweep();
}

void VehicleExamineVC::travel(float target)
{
    if (!m_progressView)
        return;
    // The fraction is rounded to whole steps and clamped, so 1.2 gives kSteps and -0.1 gives 0.
    m_travelTargetSteps = std::clamp(int(std::lround(target * StripedProgressBar::kSteps)), 0, StripedProgressBar::kSteps);
    m_travel.stop();
    // One step is taken at once, and the timer starts only if the bar is still short of the
    // target.
    travelStep();
    if (m_progressView->value() < m_travelTargetSteps)
        m_travel.start();
}

void VehicleExamineVC::travelStep()
{
    if (m_progressView->value() >= m_travelTargetSteps) {
        m_travel.stop();
        return;
    }
    // advance() returns true once the bar is full, so the stripes stop and so does the timer.
    if (m_progressView->advance()) {
        m_progressView->setAnimating(false);
        m_travel.stop();
    }
}
