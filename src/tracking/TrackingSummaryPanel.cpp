/*
 * Builds the tracking screen's summary panel: four buttons in a row at 50-pixel steps, each with a
 * caption under it, whose presses are forwarded as the panel's own signals. The map-type button
 * and its caption carry tag properties, and showMapTypeChoice() swaps them to offer the other map
 * type. Presses on the panel's background are accepted and reported. The panel paints its own
 * rounded, outlined background from an image.
 */
#include "TrackingSummaryPanel.h"

#include "Images.h"
#include "Texts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr int kButtonY = 10;
constexpr int kButtonSide = 40;
constexpr int kCaptionY = 50;
constexpr int kCaptionHeight = 20;
constexpr double kCornerRadius = 10.0;

} // namespace

TrackingSummaryPanel::TrackingSummaryPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sumView"));
    // Buttons sit at x 25, 75, 125 and 175, and each caption starts 5 pixels further left and is
    // 50 wide. So the 40-pixel button spanning 25 to 65 is centred at 45 over a caption spanning
    // 20 to 70.
    m_fortify = addButton(25, QStringLiteral("shefang"), true);
    m_disarm = addButton(75, QStringLiteral("chefang"), true);
    m_mapType = addButton(125, QStringLiteral("satellite"), false);
    m_mapType->setProperty("tag", kMapTypeButtonTag);
    m_navigation = addButton(175, QStringLiteral("navigation"), false);
    addCaption(20, 50, Texts::text(QStringLiteral("fortify")));
    addCaption(70, 50, Texts::text(QStringLiteral("disarm")));
    m_mapTypeCaption = addCaption(120, 50, Texts::text(QStringLiteral("satellite_mode")));
    m_mapTypeCaption->setProperty("tag", kMapTypeCaptionTag);
    addCaption(170, 50, Texts::text(QStringLiteral("navigation")));

    // QPushButton::pressed fires on press down rather than on release, so each action starts
    // before the finger lifts.
    connect(m_fortify, &QPushButton::pressed, this, &TrackingSummaryPanel::fortifyPressed);
    connect(m_disarm, &QPushButton::pressed, this, &TrackingSummaryPanel::disarmPressed);
    connect(m_mapType, &QPushButton::pressed, this, &TrackingSummaryPanel::mapTypePressed);
    connect(m_navigation, &QPushButton::pressed, this, &TrackingSummaryPanel::navigationPressed);
}

QPushButton *TrackingSummaryPanel::addButton(int x, const QString &picture, bool translucent)
{
    auto *button = new QPushButton(this);
    button->setObjectName(picture);
    button->setGeometry(x, kButtonY, kButtonSide, kButtonSide);
    button->setIcon(Images::icon(picture));
    // The icon is 8 pixels smaller than the 40-pixel button, leaving 4 pixels on each side.
    button->setIconSize(QSize(kButtonSide - 8, kButtonSide - 8));
    button->setFocusPolicy(Qt::NoFocus);
    // The two fence buttons get alpha 230 and the other two an opaque 255.
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255, 255, 255, %1); border: 1px solid #c8c8c8;"
                                         " border-radius: 8px; } QPushButton:pressed { background: #dde8f5; }")
                              .arg(translucent ? 230 : 255));
    return button;
}

QLabel *TrackingSummaryPanel::addCaption(int x, int width, const QString &text)
{
    auto *caption = new QLabel(text, this);
    // Plain text keeps a caption from ever being read as rich-text markup.
    caption->setTextFormat(Qt::PlainText);
    caption->setGeometry(x, kCaptionY, width, kCaptionHeight);
    caption->setAlignment(Qt::AlignCenter);
    QFont font = caption->font();
    font.setPixelSize(11);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("color: rgb(118, 118, 118); background: transparent;"));
    return caption;
}

void TrackingSummaryPanel::showMapTypeChoice(bool satelliteShown)
{
    // Shows the type that is not on screen: with satellite shown the button offers the general
    // map, otherwise satellite.
    m_mapType->setIcon(Images::icon(satelliteShown ? QStringLiteral("general") : QStringLiteral("satellite")));
    m_mapTypeCaption->setText(satelliteShown ? Texts::text(QStringLiteral("map_mode"))
                                             : Texts::text(QStringLiteral("satellite_mode")));
}

void TrackingSummaryPanel::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from reaching the widget below; the child buttons take their own
    // presses, so only taps on the background get here.
    event->accept();
    Q_EMIT backgroundTapped();
}

void TrackingSummaryPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The half-pixel inset puts the 1-pixel outline on whole pixels, so the widget edge does not
    // clip it.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.fillPath(outline, QBrush(Images::image(QStringLiteral("sumview_background"))));
    painter.setPen(QColor(190, 190, 190));
    painter.drawPath(outline);
}
