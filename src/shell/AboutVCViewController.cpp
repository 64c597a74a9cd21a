/*
 * Builds the about screen: a centred logo, the application's name in bold and the version line,
 * stacked at the top. The constructor only creates, styles and lays out the labels. viewDidLoad
 * fills in their texts and adds a right swipe that pops the screen off its navigation controller,
 * so the labels stay empty until the screen is loaded.
 */
#include "AboutVCViewController.h"

#include "AppConfig.h"
#include "HelperSettings.h"
#include "Images.h"
#include "NavigationController.h"
#include "SwipeRecognizer.h"
#include "Texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr QSize kLogoSize(96, 96);
}

AboutVCViewController::AboutVCViewController(QWidget *parent)
    : Screen(parent)
    , m_logo(new QLabel(this))
    , m_lblVersion(new QLabel(this))
    , m_aboutappname(new QLabel(this))
{
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_aboutappname->setObjectName(QStringLiteral("aboutappname"));
    m_logo->setObjectName(QStringLiteral("logo"));
    // The logo is requested at kLogoSize, 96 by 96 pixels, and centred in its label.
    m_logo->setPixmap(Images::image(QStringLiteral("app_logo"), kLogoSize));
    m_logo->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {m_lblVersion, m_aboutappname}) {
        // Plain text, so the name and version show as they are and are never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
    }
    QFont nameFont = m_aboutappname->font();
    nameFont.setPixelSize(20);
    nameFont.setBold(true);
    m_aboutappname->setFont(nameFont);

    auto *layout = new QVBoxLayout(this);
    // The top margin of 60 leaves room above the logo. The sides and bottom get 20 each.
    layout->setContentsMargins(20, 60, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(m_logo);
    layout->addWidget(m_aboutappname);
    layout->addWidget(m_lblVersion);
    // The stretch after the three labels keeps them together at the top instead of spreading them
    // over the screen's height.
    layout->addStretch(1);
}

QString AboutVCViewController::applicationName()
{
    const QString displayName = AppConfig::info(QStringLiteral("CFBundleDisplayName"));
    // Falls back to CFBundleName only when the display name is empty. When both are empty, the
    // result is empty.
    return displayName.isEmpty() ? AppConfig::info(QStringLiteral("CFBundleName")) : displayName;
}

void AboutVCViewController::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("about")));
    m_lblVersion->setText(Texts::text(QStringLiteral("version")).arg(Helper::appVersion()));
    m_aboutappname->setText(applicationName());
    m_swipe = new SwipeRecognizer(this);
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        // Only a right swipe goes back; swipes in other directions are ignored.
        if (direction != SwipeRecognizer::Right)
            return;
        // A screen outside any navigation stack stays where it is.
        if (NavigationController *navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    });
}
