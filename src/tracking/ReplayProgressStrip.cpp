/*
 * Draws the replay's progress as a thin green bar on a translucent dark band. setProgress stores
 * the fraction and maps it onto the bar's integer range.
 */
#include "ReplayProgressStrip.h"

#include <QProgressBar>

#include <cmath>

ReplayProgressStrip::ReplayProgressStrip(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("replayProgress"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#replayProgress { background: rgba(0, 0, 0, 138); }"
                                 "QProgressBar { border: none; border-radius: 3px; background: rgba(255, 255, 255, 90); }"
                                 "QProgressBar::chunk { border-radius: 3px; background: rgb(79, 197, 0); }"));
    // An integer range of 0 to 10000 keeps a fine resolution for the fraction.
    m_bar->setRange(0, kSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A bar 9 px high centred in the 20 px strip starts at y = 6.
    m_bar->setGeometry(10, (kHeight - 9) / 2 + 1, 300, 9);
}

void ReplayProgressStrip::setProgress(float progress)
{
    m_progress = progress;
    // A progress of 0.25 sets the bar to 2500.
    m_bar->setValue(int(std::lround(double(progress) * kSteps)));
}
