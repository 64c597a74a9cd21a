#pragma once

#include "ImagePicker.h"
#include "MessageRecords.h"
#include "Screen.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class ConversationModel;
class MessageCell;
class MessagePictures;
class QLineEdit;
class QListView;
class QPushButton;
class VoicePlayback;
class VoiceRecorder;

// The messages between the user and one peer, oldest first, as bubbles; below them the input bar to send
// text, a picture or a voice (hidden for conversations of types 1 and 2). A sent message is stored, shown
// at once and uploaded (MessageUpload); a failed upload shows the network notice and keeps the message.
// The conversation is read again each time the screen appears, when the picker closes and, once per turn
// of the event loop, on "ReceiveRemoteNotification". While the field is edited the whole screen rises with
// an on-screen keyboard (KeyboardLift); dragging or scrolling the list ends editing.
class MessageInfoVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kToolBarHeight = 44;
    // The slide of the screen with the on-screen keyboard, ms.
    static constexpr int kKeyboardSlideMs = 250;
    // Older rows laid out at a time when the list nears its top.
    static constexpr int kRevealChunk = 100;

    explicit MessageInfoVC(QWidget *parent = nullptr);
    ~MessageInfoVC() override;

    // Set by the opener before the screen shows.
    void setCurrentRelativeUser(const UserMessageList &row);
    const UserMessageList &currentRelativeUser() const { return m_currentRelativeUser; }
    void setToolBarHidden(bool hidden) { m_toolBarHidden = hidden; }
    bool toolBarHidden() const { return m_toolBarHidden; }

    // The input bar's actions.
    void voiceBtnClick();
    void pickImage();
    void startRecordSound();
    void endRecordSound();
    // The return key: sends the field's text as it stands, even empty.
    bool textFieldShouldReturn();

    void addMessageWithContent(const QString &content, const QDateTime &time);
    void uploadFile(const UserMessageQuery &message, const std::optional<QByteArray> &fileData);
    void imagePickerControllerDidFinishPickingMediaWithInfo(const PickedMedia &media);
    void receiveRomoteNotification();
    // The field gives up the keyboard; the screen comes back down.
    void endEditing();
    // A tap on the bubble of row: a picture opens whole, a voice plays.
    void doContentBtn(int row);
    void loadConversation();

    // A new message identifier: an upper-case UUID of 36 characters.
    static QString getGuID();
    // A message of the user to peer, of type 3, 4 or 5, created at time.
    static UserMessageQuery newMessage(int msgType, const QJsonValue &peer, const QDateTime &time);

    QListView *tableView() const { return m_tableView; }
    ConversationModel *model() const { return m_model; }
    QWidget *toolBarView() const { return m_toolBarView; }
    QLineEdit *messageField() const { return m_messageField; }
    QPushButton *speakBtn() const { return m_speakBtn; }
    QPushButton *switchBtn() const { return m_switchBtn; }
    bool isRecording() const { return m_isRecording; }
    QString recordedFile() const { return m_recordedFile; }
    VoicePlayback &playback() { return *m_playback; }
    MessagePictures &pictures() { return *m_pictures; }
    MessageCell *cell() const { return m_cell; }
    int loadCount() const { return m_loadCount; }

Q_SIGNALS:
    void conversationLoaded();
    void uploadFinished(bool succeeded);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void layOutViews();
    void revealEarlierIfNeeded();
    void showAndSend(const UserMessageQuery &message, const std::optional<QByteArray> &file);
    void scrollToBottom();
    void clickImage(int row);
    void playRecord(int row);
    void showNotice(const QString &key);

    UserMessageList m_currentRelativeUser;
    bool m_toolBarHidden = false;
    QListView *m_tableView = nullptr;
    ConversationModel *m_model = nullptr;
    MessageCell *m_cell = nullptr;
    MessagePictures *m_pictures = nullptr;
    VoicePlayback *m_playback = nullptr;
    QWidget *m_toolBarView = nullptr;
    QLineEdit *m_messageField = nullptr;
    QPushButton *m_speakBtn = nullptr;
    QPushButton *m_switchBtn = nullptr;
    QPushButton *m_pictureBtn = nullptr;
    std::unique_ptr<VoiceRecorder> m_recorder;
    std::unique_ptr<ImagePicker> m_picker;
    bool m_isRecording = false;
    QString m_recordedFile;
    QTimer m_reloadTimer;
    QMetaObject::Connection m_notificationObserver;
    std::optional<QPoint> m_pressPos;   // of a press on the list that may become a drag
    bool m_revealing = false;
    int m_loadCount = 0;
};
