/*
 * Drives the message tab. It shows ConversationListModel rows in a QListView painted by
 * DeviceWarnCell, and reloads them from DBManager on load, on each appearance, on remote
 * notifications and after a stored poll. It polls the service through a single-shot timer.
 * m_pollOut stays set from a poll's start until its answer arrives, and the answer handler
 * schedules the next poll only while the screen is appearing, so viewWillAppear starts a poll only
 * when none is out. Taps, swipes and the edit button set the delegate's editing flag and swiped
 * row.
 */
#include "DeviceWarningVC.h"

#include "ConversationListModel.h"
#include "DBManager.h"
#include "DeviceWarnCell.h"
#include "HelperSettings.h"
#include "Images.h"
#include "MessageInbox.h"
#include "MessageReaders.h"
#include "MessagesLogging.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "SettingsKeys.h"
#include "SwipeRecognizer.h"
#include "TabBarController.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QJsonDocument>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kReceiveRemoteNotification = QStringLiteral("ReceiveRemoteNotification");

QString ownName()
{
    // A missing setting gives an empty name. The name is used both to read the store and to tag
    // stored messages.
    return Helper::readSettingsByKey(SettingsKeys::kLoginName2).value_or(QString());
}

// An answer that is neither blank nor a JSON object: a page of the server, not "nothing waiting".
bool isUnreadable(const QString &answer)
{
    // Blank or whitespace-only answers are read as "nothing waiting". A JSON array or any non-JSON
    // text answers true, and the poll then counts as failed.
    if (answer.trimmed().isEmpty())
        return false;
    return !QJsonDocument::fromJson(answer.toUtf8()).isObject();
}
} // namespace

DeviceWarningVC::DeviceWarningVC(QWidget *parent)
    : Screen(parent)
    , m_model(new ConversationListModel(this))
{
    setTitle(Texts::text(QStringLiteral("device_alarm")));
    // Single shot: each answer starts the timer again itself, so at most one wait is pending.
    m_pollTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &DeviceWarningVC::loadQueryMessage);
}

DeviceWarningVC::~DeviceWarningVC()
{
    // Removed here as well, for a screen destroyed while it is still observing.
    NotificationCenter::defaultCenter().removeObserver(m_notificationObserver);
}

void DeviceWarningVC::setPollIntervals(std::chrono::milliseconds afterSuccess, std::chrono::milliseconds afterFailure)
{
    m_afterSuccess = afterSuccess;
    m_afterFailure = afterFailure;
}

const QList<UserMessageList> &DeviceWarningVC::messages() const
{
    return m_model->messages();
}

bool DeviceWarningVC::isEditing() const
{
    return m_cell && m_cell->editing();
}

void DeviceWarningVC::viewDidLoad()
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(250, 250, 250));
    setPalette(background);

    m_tableView = new QListView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    // Every row is kRowHeight high, so the view can take one row's size for all of them.
    m_tableView->setUniformItemSizes(true);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are never selected, so the delegate always paints the unselected background.
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setModel(m_model);
    m_cell = new DeviceWarnCell(this);
    m_tableView->setItemDelegate(m_cell);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // Remembers the pressed row, because the swipe signal carries only a direction.
    connect(m_tableView, &QListView::pressed, this, [this](const QModelIndex &index) { m_pressedRow = index.row(); });
    connect(m_cell, &DeviceWarnCell::rowTapped, this, [this](int row) {
        // m_swipe is created further down; this lambda runs only on a tap, after viewDidLoad has
        // finished.
        if (m_swipe->takeSwipeEndedPress())
            return;
        // A tap elsewhere withdraws a swipe's offer to delete.
        if (m_cell->swipedRow() >= 0) {
            m_cell->setSwipedRow(-1);
            m_tableView->viewport()->update();
            return;
        }
        // Only a plain tap, with no swipe offer open, opens the conversation.
        didSelectRow(row);
    });
    connect(m_cell, &DeviceWarnCell::deleteTapped, this, &DeviceWarningVC::commitDelete);

    m_swipe = new SwipeRecognizer(this);
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) { didSwipe(direction); });
    // The first reload, once the model and the delegate exist.
    loadList();
}

void DeviceWarningVC::viewWillAppear(bool)
{
    // One poll chain: a poll still out schedules the next itself.
    if (!m_pollOut) {
        // Drops any pending wait and polls now, so the chain restarts from this poll.
        m_pollTimer.stop();
        loadQueryMessage();
    }
    // Removes the previous observer first, so repeated appearances never observe twice.
    NotificationCenter::defaultCenter().removeObserver(m_notificationObserver);
    m_notificationObserver = NotificationCenter::defaultCenter().addObserver(
        kReceiveRemoteNotification, this, [this](const Notification &) { receiveRomoteNotification(); });
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);

    // A new button on each appearance. m_editButton is a QPointer, so it reads null once that
    // button is deleted.
    auto *edit = new QPushButton(Texts::text(QStringLiteral("editor")));
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setFixedSize(40, 25);
    edit->setFlat(true);
    edit->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; font-size: 12px; }"));
    QPalette buttonBackground = edit->palette();
    buttonBackground.setBrush(QPalette::Button, QBrush(Images::image(QStringLiteral("home_barbtn_back.png"), QSize(40, 25))));
    edit->setPalette(buttonBackground);
    edit->setAutoFillBackground(true);
    // Acts the moment the finger goes down.
    connect(edit, &QPushButton::pressed, this, &DeviceWarningVC::editTableView);
    m_editButton = edit;
    // Inside a tab bar, the button and the title go on the tab bar controller's item.
    NavigationItem *item = tabBarController() ? tabBarController()->navigationItem() : navigationItem();
    item->setRightBarButtonItem(edit);
    item->setTitle(Texts::text(QStringLiteral("message")));
}

void DeviceWarningVC::viewDidAppear(bool)
{
    // Reloads on every appearance, not only the first.
    loadList();
}

void DeviceWarningVC::viewWillDisappear(bool)
{
    m_pollTimer.stop();
    NotificationCenter::defaultCenter().removeObserver(m_notificationObserver);
    // Reset, so a later removal has no observer left to remove.
    m_notificationObserver = {};
}

void DeviceWarningVC::loadList()
{
    // Counts every reload, whether or not rows were found.
    ++m_loadCount;
    const QList<UserMessageList> rows = DBManager::selectUserMessageListByUserName(ownName());
    // An empty or unreadable store leaves the rows as they were.
    if (!rows.isEmpty())
        m_model->setMessages(rows);
    else
        m_model->setMessages(m_model->messages());
    // Before viewDidLoad there is no delegate to clear.
    if (m_cell)
        m_cell->setSwipedRow(-1);
}

void DeviceWarningVC::receiveRomoteNotification()
{
    TabBarController *tabs = tabBarController();
    // Reloads only when this tab is the selected one, or when the screen is not inside a tab bar.
    if (!tabs || tabs->selectedViewController() == this)
        loadList();
}

void DeviceWarningVC::loadQueryMessage()
{
    // Stays set until the answer arrives; viewWillAppear reads it to keep a single chain.
    m_pollOut = true;
    ServiceRequest::operation(QStringLiteral("PopManyQueryMessage"))
        .session(ServiceRequest::Session::Current)
        .showsActivity()
        .fetch(this, [this](const ServiceCall &call) {
            m_pollOut = false;
            // Failed means a transport failure, or an answer that is neither blank nor a JSON
            // object.
            const bool failed = call.failure != ServiceCall::Failure::None || isUnreadable(call.responseText());
            if (failed) {
                qCWarning(lcMessages).noquote() << QStringLiteral("QueryMessage%1").arg(call.errorText);
                Q_EMIT pollFinished(-1);
            } else {
                storePolled(call.responseText());
            }
            // Once the screen has disappeared, no next poll is scheduled; for example, a failure
            // while showing waits m_afterFailure, 10 s by default.
            if (isAppearing())
                scheduleNextPoll(failed ? m_afterFailure : m_afterSuccess);
        });
}

void DeviceWarningVC::storePolled(const QString &answer)
{
    const std::optional<QList<UserMessageQuery>> messages = Tool::readUserMessageQueryFromJson(answer);
    // When no list can be read, or the list is empty, the poll reports 0 and nothing is stored or
    // reloaded.
    if (!messages || messages->isEmpty()) {
        Q_EMIT pollFinished(0);
        return;
    }
    // Stored before the reload, so loadList already sees the new messages; the count is reported
    // last.
    MessageInbox::storeFetchedMessages(*messages, QJsonValue(ownName()));
    loadList();
    Q_EMIT pollFinished(int(messages->size()));
}

void DeviceWarningVC::scheduleNextPoll(std::chrono::milliseconds after)
{
    m_pollTimer.start(after);
}

void DeviceWarningVC::editTableView()
{
    // Toggling either way clears the swiped row, and the viewport repaints to add or drop the
    // delete controls.
    m_cell->setEditing(!m_cell->editing());
    m_cell->setSwipedRow(-1);
    m_tableView->viewport()->update();
}

void DeviceWarningVC::didSwipe(int direction)
{
    // A right swipe goes back only when there is a screen to go back to. Any other direction
    // offers delete on the last pressed row.
    if (direction == SwipeRecognizer::Right) {
        if (NavigationController *navigation = navigationController(); navigation && navigation->viewControllers().size() > 1)
            navigation->popViewControllerAnimated(true);
        return;
    }
    // Nothing is offered when no row has been pressed yet or the only row is the empty-list
    // placeholder.
    if (m_pressedRow < 0 || m_model->messages().isEmpty())
        return;
    m_cell->setSwipedRow(m_pressedRow);
    m_tableView->viewport()->update();
}

void DeviceWarningVC::didSelectRow(int row)
{
    const QList<UserMessageList> &rows = m_model->messages();
    if (rows.isEmpty() || row < 0 || row >= rows.size())
        return;
    const UserMessageList &conversation = rows.at(row);
    // Message types 1 and 2 open the conversation with its toolbar hidden.
    const int type = ValueKinds::integer(conversation.msgType);
    Screen *screen = ScreenFactory::create(ScreenName::kMessageInfoVC,
                                           {{ScreenArg::kCurrentRelativeUser, QVariant::fromValue(conversation)},
                                            {ScreenArg::kToolBarHidden, type == 1 || type == 2}});
    NavigationController *navigation = navigationController();
    if (!screen)
        return;
    // A screen that was made but has no navigation to join is deleted here.
    if (!navigation) {
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

void DeviceWarningVC::commitDelete(int row)
{
    const QList<UserMessageList> &rows = m_model->messages();
    if (rows.isEmpty() || row < 0 || row >= rows.size())
        return;
    const QString peer = ValueKinds::display(rows.at(row).from);
    // When the list deletion fails, the message deletion is not attempted. Either failure is only
    // logged, and the row leaves the model anyway.
    if (!DBManager::deleteUserMessageListByFrom(peer) || !DBManager::deleteUserMessageQueryByFrom(peer))
        qCWarning(lcMessages) << "the conversation could not be deleted from the store";
    m_model->removeRow(row);
    // Rows after the removed one move up, so any swiped row index would now point at the wrong
    // row.
    m_cell->setSwipedRow(-1);
}
