#pragma once

#include "Screen.h"

#include <QPointer>

#include <functional>
#include <optional>

class AboutVCViewController;
class AlertBox;
class GroupedTableView;
class SwipeRecognizer;
class ToggleSwitch;

// Settings: the size of the message cache with a clear action, the feedback screen, the push switch
// (which uploads or withdraws this installation's push token at once) and the about screen. It keeps
// no state: the rows show what the session and the settings hold each time they are drawn.
class SettingVC : public Screen
{
    Q_OBJECT
public:
    enum Section { ClearCache = 0, FeedBack = 1, PushMessage = 2, About = 3 };
    static constexpr int kRowHeight = 44;

    explicit SettingVC(QWidget *parent = nullptr);

    // The message cache the first row shows and clears: the session's message folder unless replaced.
    struct MessageCache
    {
        std::function<float()> sizeInBytes;
        std::function<bool()> clear;   // true when everything was removed
    };
    void setMessageCache(MessageCache cache) { m_cache = std::move(cache); }

    static int numberOfSections() { return 4; }
    // "512.00B", "1.50KB", "3.25MB": divided by 1024 while above 1024, up to "GB".
    static QString cacheSizeText(float bytes);

    // Draws the rows again from the session and the settings.
    void reloadData();
    void didSelectRow(int section);
    void switchValueChanged(bool on);
    // "SaveAppleToken" with the token, or a single blank without one.
    void uploadDeviceToken(const std::optional<QString> &token);
    void didSwipe();
    // "done" of the clear-cache prompt.
    void clearCache();

    GroupedTableView *tableView() const { return m_tableView; }
    ToggleSwitch *pushSwitch() const { return m_pushSwitch; }
    AlertBox *clearCachePrompt() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildRows();

    GroupedTableView *m_tableView;
    ToggleSwitch *m_pushSwitch = nullptr;
    SwipeRecognizer *m_swipe = nullptr;
    QPointer<AlertBox> m_clearCachePrompt;
    MessageCache m_cache;
};
