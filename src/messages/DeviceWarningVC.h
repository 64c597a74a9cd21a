#pragma once

#include "MessageRecords.h"
#include "Screen.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <chrono>

class ConversationListModel;
class DeviceWarnCell;
class QListView;
class QPushButton;
class SwipeRecognizer;

// The message tab: the user's conversations, newest first, as the local store keeps them. While it shows
// it polls the service for waiting messages ("PopManyQueryMessage"): the next poll follows 1800 s after a
// good answer and 10 s after a failed one, and there is only ever one poll chain. A poll's answer is
// stored for the user who polled even when the tab is gone by then (WaitingMessages). A tap opens the
// conversation; the edit button (acting when pressed) or a left swipe offers to delete one.
class DeviceWarningVC : public Screen
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollAfterSuccess{1'800'000};
    static constexpr std::chrono::milliseconds kPollAfterFailure{10'000};

    explicit DeviceWarningVC(QWidget *parent = nullptr);
    ~DeviceWarningVC() override;

    // Tests shorten the waits between polls.
    void setPollIntervals(std::chrono::milliseconds afterSuccess, std::chrono::milliseconds afterFailure);

    void loadQueryMessage();
    void loadList();
    void receiveRomoteNotification();
    void editTableView();
    void didSelectRow(int row);
    // Deletes the conversation of row with every message between the user and its peer.
    void commitDelete(int row);

    const QList<UserMessageList> &messages() const;
    QListView *tableView() const { return m_tableView; }
    ConversationListModel *model() const { return m_model; }
    DeviceWarnCell *cell() const { return m_cell; }
    QPushButton *editButton() const { return m_editButton; }
    bool isEditing() const;
    bool isPolling() const { return m_pollOut; }
    const QTimer &pollTimer() const { return m_pollTimer; }
    int loadCount() const { return m_loadCount; }

Q_SIGNALS:
    // A poll ended: how many messages it brought, or -1 when it failed or its answer came after a logout.
    void pollFinished(int count);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void scheduleNextPoll(std::chrono::milliseconds after);
    void didSwipe(int direction);

    ConversationListModel *m_model = nullptr;
    QListView *m_tableView = nullptr;
    DeviceWarnCell *m_cell = nullptr;
    SwipeRecognizer *m_swipe = nullptr;
    QPointer<QPushButton> m_editButton;
    QTimer m_pollTimer;
    std::chrono::milliseconds m_afterSuccess = kPollAfterSuccess;
    std::chrono::milliseconds m_afterFailure = kPollAfterFailure;
    QMetaObject::Connection m_notificationObserver;
    bool m_pollOut = false;
    int m_pressedRow = -1;
    int m_loadCount = 0;
};
