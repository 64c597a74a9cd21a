/*
 * Shows a white screen with a bold heading and an optional wrapped note, centred between two
 * stretches. When it appears as a tab inside a navigation controller, it writes its title onto the
 * tab bar controller's item. It also clears the right widget and title view that another tab may
 * have left there.
 */
#include "PlaceholderScreen.h"

#include "NavigationItem.h"
#include "TabBarController.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString &title, const QString &note, QWidget *parent)
    : Screen(parent)
    , m_title(title)
    , m_note(new QLabel(this))
{
    setTitle(title);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *heading = new QLabel(this);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setText(title);
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setBold(true);
    heading->setFont(font);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setText(note);
    // An empty note is hidden, so the heading alone sits in the middle.
    m_note->setVisible(!note.isEmpty());
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(heading);
    layout->addWidget(m_note);
    layout->addStretch();
}

QString PlaceholderScreen::note() const
{
    return m_note->text();
}

void PlaceholderScreen::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    TabBarController *tabs = tabBarController();
    // Without a navigation controller above the tab bar controller, the shared item is left as it
    // is.
    if (tabs && tabs->navigationController()) {
        tabs->navigationItem()->setTitle(m_title);
        tabs->navigationItem()->setRightBarButtonItem(nullptr);
        tabs->navigationItem()->setTitleView(nullptr);
    }
}
