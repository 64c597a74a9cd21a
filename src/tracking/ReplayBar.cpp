/*
 * Builds the bar shown at the bottom during a replay: three flat buttons and a speed slider in one
 * horizontal row, whose clicks and released slider value are re-emitted as the bar's own signals.
 * The play button's icon follows setPlaying, and paintEvent draws the dark gradient behind the
 * row.
 */
#include "ReplayBar.h"

#include "Images.h"
#include "Texts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr QSize kIconSize(22, 22);

// The bar's buttons share one look; a height of kHeight - 8 gives 36 px inside the 44 px bar.
QPushButton *barButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(kIconSize);
    button->setFixedHeight(ReplayBar::kHeight - 8);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; padding: 0 8px; font-size: 15px; }"
                                         "QPushButton:pressed { color: #9fc8ff; }"));
    return button;
}

} // namespace

ReplayBar::ReplayBar(double speed, QWidget *parent)
    : QWidget(parent)
    , m_play(barButton(this))
    , m_refresh(barButton(this))
    , m_done(barButton(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("replayBar"));
    m_play->setObjectName(QStringLiteral("replayPlay"));
    m_refresh->setObjectName(QStringLiteral("replayRefresh"));
    m_refresh->setIcon(Images::icon(QStringLiteral("replay_refresh")));
    m_done->setObjectName(QStringLiteral("replayDone"));
    m_done->setText(Texts::text(QStringLiteral("done")));
    // The bar starts with its pause item, matching m_playing's default of true.
    setPlaying(true);

    m_slider->setObjectName(QStringLiteral("replaySpeed"));
    // The slider holds integers, so speeds from 1.0 to 5.0 become values from 100 to 500.
    m_slider->setRange(1 * kSpeedScale, 5 * kSpeedScale);
    // A speed of 2.5 becomes 250; a speed outside 1.0 to 5.0 is clamped to the slider's range.
    m_slider->setValue(qRound(speed * kSpeedScale));
    // Without tracking, valueChanged fires once on release instead of on every drag step.
    m_slider->setTracking(false);
    m_slider->setFixedWidth(kSliderWidth);
    m_slider->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);
    layout->addWidget(m_play);
    // The stretches share the free width, so the four items spread across the bar.
    layout->addStretch();
    layout->addWidget(m_refresh);
    layout->addStretch();
    layout->addWidget(m_slider);
    layout->addStretch();
    layout->addWidget(m_done);

    connect(m_play, &QPushButton::clicked, this, &ReplayBar::playTapped);
    connect(m_refresh, &QPushButton::clicked, this, &ReplayBar::refreshTapped);
    connect(m_done, &QPushButton::clicked, this, &ReplayBar::doneTapped);
    // speedChanged carries the scaled integer; the receiver divides by kSpeedScale.
    connect(m_slider, &QSlider::valueChanged, this, &ReplayBar::speedChanged);
}

void ReplayBar::setPlaying(bool playing)
{
    m_playing = playing;
    m_play->setIcon(Images::icon(playing ? QStringLiteral("replay_pause") : QStringLiteral("replay_play")));
}

void ReplayBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    // Both stops use alpha 235, so the map shows faintly through the gradient from dark grey to
    // near black.
    gradient.setColorAt(0.0, QColor(58, 58, 58, 235));
    gradient.setColorAt(1.0, QColor(8, 8, 8, 235));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(90, 90, 90));
    // A one-pixel lighter line marks the bar's top edge.
    painter.drawLine(0, 0, width(), 0);
}
