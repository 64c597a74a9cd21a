/*
 * Builds the result panel from ObdPanelParts and finds the two needle labels by object name among
 * the children those parts created. placeParts lays out the readouts, dials, more-info button and
 * door strip from the current width and the screen height. It runs at construction and on every
 * resize. showReading writes each tagged value and the needle images for a reading. The sweep
 * timer instead redraws both needles from fixed images at growing angles.
 */
#include "ExamineResultView.h"

#include "ImageRotateFlip.h"
#include "Images.h"
#include "ObdGauges.h"
#include "ObdPanelParts.h"
#include "RootWindow.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize kNeedleSize(120, 120);
constexpr int kMoreInfoGap = 10;

} // namespace

ExamineResultView::ExamineResultView(QWidget *parent)
    : QWidget(parent)
    , m_readouts(ObdPanelParts::readouts(this))
    , m_dialView(ObdPanelParts::dials(this))
    , m_stateOfDoorView(ObdPanelParts::doors(this))
    , m_moreInfo(ObdPanelParts::actionButton(QStringLiteral("moreInfo"), QStringLiteral("more_info"), this))
    , m_rotateSpeedView(findChild<QLabel *>(QStringLiteral("rotateSpeedView")))
    , m_speedView(findChild<QLabel *>(QStringLiteral("speedView")))
{
    setObjectName(QStringLiteral("resultView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#resultView { background: #1d2733; }"));
    m_sweep.setInterval(kSweepMs);
    connect(&m_sweep, &QTimer::timeout, this, &ExamineResultView::sweepFrame);
    placeParts(RootWindow::screenSize().height());
}

QLabel *ExamineResultView::valueLabel(int tag) const
{
    return findChild<QLabel *>(QStringLiteral("value%1").arg(tag));
}

void ExamineResultView::placeParts(int screenHeight)
{
    m_readouts->setGeometry(0, 0, width(), m_readouts->height());
    m_dialView->setGeometry(0, screenHeight == 568 ? 90 : 50, width(), m_dialView->height());
    // The button sits 10 px below the dials, inset 16 px on each side.
    m_moreInfo->setGeometry(16, m_dialView->geometry().bottom() + kMoreInfoGap, width() - 32, m_moreInfo->height());
    // The door strip is pinned to the bottom of whatever height the view has now.
    m_stateOfDoorView->setGeometry(0, height() - m_stateOfDoorView->height(), width(), m_stateOfDoorView->height());
}

void ExamineResultView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeParts(RootWindow::screenSize().height());
}

void ExamineResultView::showReading(const OBDInfo &info)
{
    for (int tag : ObdGauges::kValueTags) {
        // Tags that have no label are skipped.
        if (QLabel *label = valueLabel(tag))
            label->setText(ObdGauges::rawValueText(info, tag));
    }
    m_rotateSpeedView->setPixmap(QPixmap::fromImage(ObdGauges::engineNeedle(info)));
    m_speedView->setPixmap(QPixmap::fromImage(ObdGauges::speedNeedle(info)));
}

void ExamineResultView::startNeedleSweep()
{
    m_engineAngle = 0;
    m_speedAngle = 0;
    m_sweep.start();
}

void ExamineResultView::sweepFrame()
{
    // Both needle images are loaded again on every tick and rotated from their unrotated form.
    const QImage engine = Images::image(QStringLiteral("obd_mid_sd_xz.png"), kNeedleSize).toImage();
    const QImage speed = Images::image(QStringLiteral("obd_mid_zs_dz.png"), kNeedleSize).toImage();
    m_rotateSpeedView->setPixmap(QPixmap::fromImage(ImageRotateFlip::rotateImageWithRadian(engine, m_engineAngle, 0)));
    m_speedView->setPixmap(QPixmap::fromImage(ImageRotateFlip::rotateImageWithRadian(speed, m_speedAngle, 0)));
    // The angles keep growing without wrapping. The engine step is a 36th of a turn, so at 500 ms
    // a full turn takes 18 s.
    m_engineAngle += kEngineSweepStep;
    m_speedAngle += kSpeedSweepStep;
}
