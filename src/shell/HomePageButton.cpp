/*
 * Builds one home entry of fixed layout: an icon label, a word-wrapping title label, and a flat,
 * clear push button over both whose click is passed on as the entry's clicked signal. The title
 * and image setters only feed the two labels.
 */
#include "HomePageButton.h"

#include <QLabel>
#include <QPushButton>

HomePageButton::HomePageButton(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_imageView(new QLabel(this))
    , m_titleLable(new QLabel(this))
    , m_backgroundBtn(new QPushButton(this))
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);

    // Child positions are fixed pixels and do not follow the frame; only the button is sized from
    // it.
    m_imageView->setGeometry(26, 15, 40, 40);
    m_imageView->setAttribute(Qt::WA_TranslucentBackground);
    m_imageView->setScaledContents(true);

    m_titleLable->setGeometry(10, 60, 70, 30);
    // Plain text, so a title is never read as markup.
    m_titleLable->setTextFormat(Qt::PlainText);
    m_titleLable->setAlignment(Qt::AlignCenter);
    m_titleLable->setWordWrap(true);
    QFont font = m_titleLable->font();
    font.setPixelSize(13);
    m_titleLable->setFont(font);
    m_titleLable->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // Made last so it lies over the icon and the title.
    m_backgroundBtn->setGeometry(0, 0, frame.width(), frame.height());
    // Flat and borderless, the button shows only a faint white wash while pressed, and it takes no
    // focus, so keyboard focus never lands on the entry.
    m_backgroundBtn->setFlat(true);
    m_backgroundBtn->setFocusPolicy(Qt::NoFocus);
    m_backgroundBtn->setCursor(Qt::PointingHandCursor);
    m_backgroundBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"
                                                  "QPushButton:pressed { background: rgba(255, 255, 255, 40); }"));
    // Forwarding the button's clicked makes the whole frame the tap target.
    connect(m_backgroundBtn, &QPushButton::clicked, this, &HomePageButton::clicked);
}

QString HomePageButton::title() const
{
    return m_titleLable->text();
}

void HomePageButton::setTitle(const QString &title)
{
    m_titleLable->setText(title);
}

void HomePageButton::setImage(const QPixmap &image)
{
    m_imageView->setPixmap(image);
}
