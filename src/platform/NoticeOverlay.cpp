/*
 * Shows a picture and white wrapped text on a rounded dark box inside a view. Presenting fades an
 * opacity effect in, holds it and fades it out, all through one sequential group whose end emits
 * presented(). Mouse input passes through the overlay to the view beneath.
 */
#include "NoticeOverlay.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kMaxTextWidth = 200;

QPropertyAnimation *fade(QGraphicsOpacityEffect *effect, qreal from, qreal to, std::chrono::milliseconds duration)
{
    // Created without a parent; the sequential group takes the animation over once it is added.
    auto *animation = new QPropertyAnimation(effect, "opacity");
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(int(duration.count()));
    return animation;
}

} // namespace

NoticeOverlay::NoticeOverlay(const QPixmap &picture, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_picture(new QLabel(this))
    , m_text(new QLabel(this))
    , m_effect(new QGraphicsOpacityEffect(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->setPixmap(picture);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setVisible(!picture.isNull());

    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(text);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(kMaxTextWidth);
    QFont font = m_text->font();
    font.setPixelSize(16);
    font.setBold(true);
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_text->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);

    // The overlay shows nothing until present() fades it in.
    m_effect->setOpacity(0.0);
    setGraphicsEffect(m_effect);
    connect(&m_presentation, &QAbstractAnimation::finished, this, &NoticeOverlay::presented);
}

QString NoticeOverlay::text() const
{
    return m_text->text();
}

bool NoticeOverlay::hasPicture() const
{
    return !m_picture->pixmap().isNull();
}

void NoticeOverlay::present(QWidget *view, std::chrono::milliseconds duration, std::chrono::milliseconds fadeTime)
{
    // With a null view the overlay is left without a parent and is not centred.
    setParent(view);
    adjustSize();
    if (view) {
        QRect frame = rect();
        frame.moveCenter(view->rect().center());
        setGeometry(frame);
    }
    // Stopping midway does not emit finished, so a presentation that is cut short reports only
    // once, at the end of the new one. Clearing deletes the old fades.
    m_presentation.stop();
    m_presentation.clear();
    m_presentation.addAnimation(fade(m_effect, 0.0, m_opacity, fadeTime));
    // Example: a duration of 1500 ms with a fade of 300 ms runs 300 in, 1500 held and 300 out,
    // 2100 ms in all.
    m_presentation.addPause(int(duration.count()));
    m_presentation.addAnimation(fade(m_effect, m_opacity, 0.0, fadeTime));
    show();
    raise();
    m_presentation.start();
}

bool NoticeOverlay::isPresenting() const
{
    return m_presentation.state() == QAbstractAnimation::Running;
}

void NoticeOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Black at alpha 204 of 255; the effect's opacity scales the whole box on top of that.
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(rect(), 10, 10);
}
