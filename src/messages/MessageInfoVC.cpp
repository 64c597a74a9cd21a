/*
 * Drives one conversation screen: a QListView over ConversationModel painted by MessageCell, with
 * a tool bar that sends text, pictures and voice recordings. Loading reads the stored messages
 * between the user and the peer, hands them to the model with a height budget and scrolls to the
 * newest. Scrolling near the top asks the model for older rows in chunks while the view keeps its
 * place. Every send goes through showAndSend, which stores, appends and uploads in that order.
 * Taps on picture and voice bubbles come back from the cell as rows and are routed by message
 * type. Voices missing locally are fetched through the shared MessageFileFetcher.
 */
#include "MessageInfoVC.h"

#include "ConversationModel.h"
#include "DBManager.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "KeyboardLift.h"
#include "MessageCell.h"
#include "MessageFileFetcher.h"
#include "MessageFileRules.h"
#include "MessageInbox.h"
#include "MessagePictures.h"
#include "MessageReaders.h"
#include "MessageUpload.h"
#include "MessagesLogging.h"
#include "NotificationCenter.h"
#include "PictureZoomView.h"
#include "RootWindow.h"
#include "SettingsKeys.h"
#include "Singleton.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "VoicePlayback.h"
#include "VoiceRecorder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QUuid>

namespace {
// The name under which pushed messages are announced; the screen observes it only between
// viewWillAppear and viewWillDisappear.
const QString kReceiveRemoteNotification = QStringLiteral("ReceiveRemoteNotification");

QString ownName()
{
    // Empty when no login name is stored, so new messages and the conversation query then use an
    // empty user.
    return Helper::readSettingsByKey(SettingsKeys::kLoginName2).value_or(QString());
}

// A flat 36x36 button whose icon switches to the pressed picture in QIcon's Active mode; the
// pixmaps are loaded at 36 and drawn at 32.
QPushButton *imageButton(const QString &normal, const QString &pressed, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(36, 36);
    button->setFlat(true);
    QIcon icon;
    icon.addPixmap(Images::image(normal, QSize(36, 36)), QIcon::Normal);
    icon.addPixmap(Images::image(pressed, QSize(36, 36)), QIcon::Active);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    return button;
}
} // namespace

MessageInfoVC::MessageInfoVC(QWidget *parent)
    : Screen(parent)
    , m_model(new ConversationModel(this))
    , m_pictures(new MessagePictures(MessageFileFetcher::shared(), this))
    , m_playback(new VoicePlayback(this))
{
    // A zero-interval single-shot timer: calls to start() within one pass of the event loop
    // collapse into a single loadConversation.
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(0);
    connect(&m_reloadTimer, &QTimer::timeout, this, &MessageInfoVC::loadConversation);
}

MessageInfoVC::~MessageInfoVC()
{
    // The observer's lambda captures this, so it is removed here too, in case the screen is
    // destroyed without viewWillDisappear.
    NotificationCenter::defaultCenter().removeObserver(m_notificationObserver);
}

void MessageInfoVC::setCurrentRelativeUser(const UserMessageList &row)
{
    m_currentRelativeUser = row;
    setTitle(ValueKinds::display(row.from));
}

QString MessageInfoVC::getGuID()
{
    // Braces are stripped and the text is upper-cased. The same string serves as the message id
    // and as the file name of pictures and recordings.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    qCDebug(lcMessages).noquote() << QStringLiteral("uuid:%1").arg(uuid);
    return uuid;
}

UserMessageQuery MessageInfoVC::newMessage(int msgType, const QJsonValue &peer, const QDateTime &time)
{
    const QString user = ownName();
    UserMessageQuery message;
    message.id_ = getGuID();
    message.userName = user;
    message.from = user;
    message.fromIconName = QString::fromLatin1(MessageFields::kIconName);
    message.to = peer;
    message.toIconName = QString::fromLatin1(MessageFields::kIconName);
    message.msgType = msgType;
    message.createTime = time;
    return message;
}

void MessageInfoVC::viewDidLoad()
{
    m_tableView = new QListView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    // Per-pixel scrolling lets revealEarlierIfNeeded restore an exact offset after rows are added
    // above.
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setMouseTracking(false);
    QPalette palette = m_tableView->palette();
    // The list background is the Base brush, tiled from the chat background picture.
    palette.setBrush(QPalette::Base, QBrush(Images::image(QStringLiteral("chat_bg_default.jpg"))));
    m_tableView->setPalette(palette);
    m_tableView->setModel(m_model);
    // The cell keeps references to m_pictures and m_playback, which is why both are created in the
    // constructor, before this point.
    m_cell = new MessageCell(*m_pictures, *m_playback, this);
    m_tableView->setItemDelegate(m_cell);
    connect(m_cell, &MessageCell::contentTapped, this, &MessageInfoVC::doContentBtn);
    // Each scroll step checks whether the top is close enough to lay out older rows.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this, &MessageInfoVC::revealEarlierIfNeeded);
    // Mouse and wheel events on the viewport pass through eventFilter, so dragging or wheeling the
    // list ends editing.
    m_tableView->viewport()->installEventFilter(this);
    // The whole viewport is repainted when a thumbnail is ready or the playing voice's icon
    // changes, because the cell draws both from these shared objects.
    connect(m_pictures, &MessagePictures::thumbnailReady, m_tableView->viewport(), qOverload<>(&QWidget::update));
    connect(m_playback, &VoicePlayback::iconChanged, m_tableView->viewport(), qOverload<>(&QWidget::update));
    buildToolBar();
    layOutViews();
}

void MessageInfoVC::buildToolBar()
{
    m_toolBarView = new QWidget(this);
    m_toolBarView->setObjectName(QStringLiteral("toolBarView"));
    m_toolBarView->setAutoFillBackground(true);
    QPalette bar = m_toolBarView->palette();
    bar.setColor(QPalette::Window, QColor(244, 244, 246));
    m_toolBarView->setPalette(bar);
    auto *row = new QHBoxLayout(m_toolBarView);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);

    m_switchBtn = imageButton(QStringLiteral("chat_bottom_voice_nor.png"), QStringLiteral("chat_bottom_voice_press.png"),
                              m_toolBarView);
    m_switchBtn->setObjectName(QStringLiteral("switchBtn"));
    connect(m_switchBtn, &QPushButton::clicked, this, &MessageInfoVC::voiceBtnClick);

    m_messageField = new QLineEdit(m_toolBarView);
    m_messageField->setObjectName(QStringLiteral("messageField"));
    m_messageField->setTextMargins(10, 0, 0, 0);
    m_messageField->setFixedHeight(34);
    // Return sends the field's content and then clears the field.
    connect(m_messageField, &QLineEdit::returnPressed, this, &MessageInfoVC::textFieldShouldReturn);
    // The screen rises by the keyboard height while the field has focus; return keeps the focus,
    // so several messages can be sent in a row.
    auto *lift = new KeyboardLift(m_messageField, this, KeyboardLift::Target::ByKeyboardHeight);
    lift->setReturnEndsEditing(false);
    lift->setSlideDuration(kKeyboardSlideMs);

    m_speakBtn = new QPushButton(Texts::text(QStringLiteral("hold_to_talk")), m_toolBarView);
    m_speakBtn->setObjectName(QStringLiteral("speakBtn"));
    m_speakBtn->setFixedHeight(34);
    // Stays hidden until voiceBtnClick swaps it with the field. A press starts a recording, and
    // the release ends it and sends it.
    m_speakBtn->hide();
    connect(m_speakBtn, &QPushButton::pressed, this, &MessageInfoVC::startRecordSound);
    connect(m_speakBtn, &QPushButton::released, this, &MessageInfoVC::endRecordSound);

    m_pictureBtn = imageButton(QStringLiteral("chat_bottom_photo_nor.png"), QStringLiteral("chat_bottom_photo_press.png"),
                               m_toolBarView);
    m_pictureBtn->setObjectName(QStringLiteral("pictureBtn"));
    connect(m_pictureBtn, &QPushButton::clicked, this, &MessageInfoVC::pickImage);

    row->addWidget(m_switchBtn);
    row->addWidget(m_messageField, 1);
    row->addWidget(m_speakBtn, 1);
    row->addWidget(m_pictureBtn);
}

void MessageInfoVC::layOutViews()
{
    if (!m_tableView)
        return;
    // A hidden bar gives its height to the list. The bar is still placed at the bottom, so showing
    // it needs no other layout.
    const int barHeight = m_toolBarHidden ? 0 : kToolBarHeight;
    m_tableView->setGeometry(0, 0, width(), height() - barHeight);
    m_toolBarView->setGeometry(0, height() - kToolBarHeight, width(), kToolBarHeight);
    m_toolBarView->setVisible(!m_toolBarHidden);
    // A taller list may now show its top, so older rows may need to be revealed.
    revealEarlierIfNeeded();
}

void MessageInfoVC::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    layOutViews();
}

void MessageInfoVC::viewWillAppear(bool)
{
    layOutViews();
    // Removed first, so repeated appearances never leave two observers.
    NotificationCenter::defaultCenter().removeObserver(m_notificationObserver);
    m_notificationObserver = NotificationCenter::defaultCenter().addObserver(
        kReceiveRemoteNotification, this, [this](const Notification &) { receiveRomoteNotification(); });
}

void MessageInfoVC::viewDidAppear(bool)
{
    // The store is read each time the screen appears, which picks up messages that arrived while
    // it was hidden.
    loadConversation();
}

void MessageInfoVC::viewWillDisappear(bool)
{
    NotificationCenter::defaultCenter().removeObserver(m_notificationObserver);
    // Reset to an empty connection, so the destructor's removal has nothing left to act on.
    m_notificationObserver = {};
}

void MessageInfoVC::receiveRomoteNotification()
{
    // One message per notification: a fetch of many reads the store once.
    m_reloadTimer.start();
}

void MessageInfoVC::loadConversation()
{
    // Cancels a reload that a notification has queued, since this read already covers it.
    m_reloadTimer.stop();
    ++m_loadCount;
    QList<UserMessageQuery> messages =
        DBManager::selectUserMessageQueryByUserName(ownName(), ValueKinds::display(m_currentRelativeUser.from));
    m_pictures->forgetFailures();
    // Three screens: the newest rows fill the list and a scroll's worth above them is ready.
    const double height = std::max(m_tableView ? m_tableView->viewport()->height() : 0, RootWindow::screenSize().height());
    m_model->setMessages(std::move(messages), 3 * height);
    scrollToBottom();
    Q_EMIT conversationLoaded();
}

void MessageInfoVC::scrollToBottom()
{
    if (m_tableView && m_model->rowCount() > 0)
        m_tableView->scrollToBottom();
}

void MessageInfoVC::revealEarlierIfNeeded()
{
    // Returns while a reveal is already running (setValue below re-enters through valueChanged),
    // when no older rows remain, or while the offset is more than one viewport below the top.
    QScrollBar *bar = m_tableView->verticalScrollBar();
    if (m_revealing || m_model->hiddenCount() == 0 || bar->value() > m_tableView->viewport()->height())
        return;
    m_revealing = true;
    const int before = bar->value();
    // The model returns the height of the rows it added above. Shifting the offset by that height
    // keeps the same rows on screen: an offset of 200 with 1500 added becomes 1700.
    const double added = m_model->revealEarlier(kRevealChunk);
    // Laid out now, so the rows already seen stay where they were.
    m_tableView->doItemsLayout();
    bar->setValue(before + int(added));
    m_revealing = false;
}

bool MessageInfoVC::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tableView && watched == m_tableView->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Remembers the press so that later moves can tell a drag from a tap.
            m_pressPos = static_cast<QMouseEvent *>(event)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // A move of at least the platform's drag distance counts as a drag. It ends editing
            // only once, because the press is then forgotten.
            if (m_pressPos && (at - *m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
                m_pressPos.reset();
                endEditing();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_pressPos.reset();
            break;
        case QEvent::Wheel:
            endEditing();
            break;
        default:
            break;
        }
    }
    // Passed on to Screen's filter, whose answer decides whether the event is consumed.
    return Screen::eventFilter(watched, event);
}

void MessageInfoVC::endEditing()
{
    // Does nothing unless the field has focus; otherwise it also hides the on-screen keyboard.
    if (!m_messageField || !m_messageField->hasFocus())
        return;
    m_messageField->clearFocus();
    QGuiApplication::inputMethod()->hide();
}

bool MessageInfoVC::textFieldShouldReturn()
{
    addMessageWithContent(m_messageField->text(), QDateTime::currentDateTime());
    scrollToBottom();
    m_messageField->clear();
    return true;
}

void MessageInfoVC::addMessageWithContent(const QString &content, const QDateTime &time)
{
    // Type 3 is text. The text goes into context, which MessageFrame measures to size the bubble.
    UserMessageQuery message = newMessage(3, m_currentRelativeUser.from, time);
    message.context = content;
    showAndSend(message, std::nullopt);
}

void MessageInfoVC::showAndSend(const UserMessageQuery &message, const std::optional<QByteArray> &file)
{
    // A failed store is only logged; the message is still shown and uploaded.
    if (!MessageInbox::storeMessage(message))
        qCWarning(lcMessages).noquote() << "the sent message was not stored:" << message.id_.toString();
    m_model->appendMessage(message);
    uploadFile(message, file);
    scrollToBottom();
}

void MessageInfoVC::uploadFile(const UserMessageQuery &message, const std::optional<QByteArray> &fileData)
{
    // The upload's answer may arrive after the screen is gone, and the QPointer drops it then.
    const QPointer<MessageInfoVC> guard(this);
    MessageUpload::send(message, fileData, this, [guard](bool succeeded) {
        if (guard)
            Q_EMIT guard->uploadFinished(succeeded);
    });
}

void MessageInfoVC::pickImage()
{
    // Only one picker at a time; a tap while one is open is ignored.
    if (m_picker)
        return;
    m_picker = ImagePicker::create();
    const auto closed = [this] {
        // release() empties m_picker before deletion, so pickImage can open a new picker at once.
        // deleteLater lets the picker finish emitting the current signal.
        if (ImagePicker *picker = m_picker.release())
            picker->deleteLater();
        // The conversation reloads whether a picture was picked or the picker was cancelled.
        loadConversation();
    };
    connect(m_picker.get(), &ImagePicker::picked, this, [this, closed](const PickedMedia &media) {
        imagePickerControllerDidFinishPickingMediaWithInfo(media);
        closed();
    });
    connect(m_picker.get(), &ImagePicker::cancelled, this, closed);
    m_picker->open(this);
}

void MessageInfoVC::imagePickerControllerDidFinishPickingMediaWithInfo(const PickedMedia &media)
{
    // Videos are only logged; other unknown media types are ignored silently.
    if (media.mediaType == PickedMedia::kMovie) {
        qCDebug(lcMessages) << "found a video";
        return;
    }
    if (media.mediaType != PickedMedia::kImage)
        return;
    qCDebug(lcMessages) << "found an image";
    UserMessageQuery message = newMessage(4, m_currentRelativeUser.from, QDateTime::currentDateTime());
    // A picture is named by its message id, both in its url and as its file name in the message
    // folder.
    message.url = message.id_;
    // Encoded to PNG in memory; the same bytes are written to the folder and uploaded.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Written first: a message whose picture is not kept is neither stored nor sent.
    if (media.image.isNull() || !media.image.save(&buffer, "PNG")
        || !Singleton::shared().writeMessageFileName(message.id_.toString(), png)) {
        qCWarning(lcMessages) << "the picked picture could not be kept";
        showNotice(QStringLiteral("picture_not_saved"));
        return;
    }
    showAndSend(message, png);
}

void MessageInfoVC::voiceBtnClick()
{
    // typing is true when the field was hidden, that is, when the bar is leaving voice mode and
    // returning to text.
    const bool typing = m_messageField->isHidden();
    m_messageField->setVisible(typing);
    m_speakBtn->setVisible(!typing);
    // The switch shows the other mode: the voice icon while typing, and the keyboard icon in voice
    // mode.
    const QString normal = typing ? QStringLiteral("chat_bottom_voice_nor.png") : QStringLiteral("chat_bottom_keyboard_nor.png");
    const QString pressed = typing ? QStringLiteral("chat_bottom_voice_press.png") : QStringLiteral("chat_bottom_keyboard_press.png");
    QIcon icon;
    icon.addPixmap(Images::image(normal, QSize(36, 36)), QIcon::Normal);
    icon.addPixmap(Images::image(pressed, QSize(36, 36)), QIcon::Active);
    m_switchBtn->setIcon(icon);
    // Focus follows the mode, so the on-screen keyboard rises or falls with the switch.
    if (typing)
        m_messageField->setFocus();
    else
        m_messageField->clearFocus();
}

void MessageInfoVC::startRecordSound()
{
    // A second press while recording is ignored.
    if (m_isRecording)
        return;
    qCDebug(lcMessages).noquote() << QStringLiteral("开始录音");
    // Recorded directly into the message folder under a fresh id, so endRecordSound can read it
    // back by file name.
    const QString path = QDir(Singleton::shared().messagePath()).filePath(getGuID());
    m_recorder = VoiceRecorder::create();
    // create() may return null. A missing recorder or a failed start drops the recorder and shows
    // a notice.
    if (!m_recorder || !m_recorder->start(path)) {
        qCWarning(lcMessages) << "the recording could not start";
        m_recorder.reset();
        showNotice(QStringLiteral("record_failed"));
        return;
    }
    m_isRecording = true;
    m_recordedFile = path;
}

void MessageInfoVC::endRecordSound()
{
    if (!m_isRecording)
        return;
    qCDebug(lcMessages).noquote() << QStringLiteral("结束录音");
    // The recorder is stopped and released before the file is read.
    m_isRecording = false;
    m_recorder->stop();
    m_recorder.reset();
    const QString name = QFileInfo(m_recordedFile).fileName();
    const std::optional<QByteArray> bytes = Singleton::shared().readMessageFile(name);
    // When the file is missing or empty, nothing is sent and the file is removed.
    if (!bytes || bytes->isEmpty()) {
        qCWarning(lcMessages) << "the recording is empty; nothing sent";
        QFile::remove(m_recordedFile);
        return;
    }
    UserMessageQuery message = newMessage(5, m_currentRelativeUser.from, QDateTime::currentDateTime());
    // The url is the local file address. isFetchable refuses it, so a voice the user sent is never
    // fetched again.
    message.url = QUrl::fromLocalFile(m_recordedFile).toString();
    showAndSend(message, bytes);
}

void MessageInfoVC::doContentBtn(int row)
{
    // Rows outside the model are ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Type 4 is a picture and type 5 a voice; taps on other bubbles do nothing.
    switch (m_model->frame(row).msgType()) {
    case 4:
        clickImage(row);
        break;
    case 5:
        playRecord(row);
        break;
    default:
        break;
    }
}

void MessageInfoVC::clickImage(int row)
{
    const MessageFrame &frame = m_model->frame(row);
    const std::optional<QString> name = MessageFileRules::fileName(*frame.message());
    // Opens only a picture that is already stored locally.
    if (!name || !Singleton::shared().fileExist(*name))
        return;
    // contentF is relative to the row, so it is shifted by the row's rectangle to give the zoom
    // its starting place in viewport coordinates.
    const QRect rowRect = m_tableView->visualRect(m_model->index(row));
    PictureZoomView::present(MessagePictures::fullPicture(*name), m_tableView->viewport(),
                             frame.contentF().translated(rowRect.topLeft()).toRect());
}

void MessageInfoVC::playRecord(int row)
{
    const UserMessageQuery &message = *m_model->frame(row).message();
    const QString id = ValueKinds::display(message.id_);
    const std::optional<QString> name = MessageFileRules::fileName(message);
    if (!name)
        return;
    // A stored voice plays at once, with no request.
    if (const std::optional<QByteArray> stored = Singleton::shared().readMessageFile(*name)) {
        m_playback->play(id, *stored);
        return;
    }
    // Plain copies are captured because the callback may run after this screen is gone. The
    // callback runs only while playback lives, since playback is the receiver.
    VoicePlayback *playback = m_playback;
    const QString fileName = *name;
    MessageFileFetcher::shared().fetch(fileName, ValueKinds::display(message.url), playback,
                                       [playback, id, fileName](const std::optional<QByteArray> &bytes) {
                                           // Bytes that are missing or look like a text page are
                                           // neither kept nor played.
                                           if (!bytes || !MessageFileRules::isUsableVoice(*bytes)) {
                                               qCWarning(lcMessages) << "no usable voice for" << fileName;
                                               return;
                                           }
                                           // Kept for the next tap, but the voice still plays when
                                           // it could not be written.
                                           if (!Singleton::shared().writeMessageFileName(fileName, *bytes))
                                               qCWarning(lcMessages) << "the voice could not be kept";
                                           playback->play(id, *bytes);
                                       });
}

void MessageInfoVC::showNotice(const QString &key)
{
    Helper::showNotify(false, Texts::text(key), this);
}
