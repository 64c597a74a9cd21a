#pragma once

#include "Screen.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>

class GroupedTableView;
class ProductManualVC;
class SwipeRecognizer;
class WebBrowserVC;

// The more-functions menu, built from the "config" dictionary ("moreAppList": text keys,
// "imageForMoreApp": picture names, one per row). Rows act by position: nearby search, route planning,
// the service's web report page, the product manuals.
class MoreAppVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 55;

    explicit MoreAppVC(QWidget *parent = nullptr);

    // "en-us" when the first preferred language is exactly "en", else "zh-cn".
    static QString reportLanguage(const QStringList &preferredLanguages);
    // The report page of the service for these credentials, every value percent-encoded. It carries the
    // password and the access key: never log it.
    static QUrl reportPageAddress(const QString &serviceRoot, const QString &language, const QString &userName,
                                  const QString &password, const QString &key);

    void didSelectRow(int row);
    void didSwipe();

    QStringList dataList() const { return m_dataList; }
    QStringList imageList() const { return m_imageList; }
    QString language() const { return m_language; }
    GroupedTableView *tableView() const { return m_tv; }

    // The screen each entry opened last.
    Screen *nearSearchVC() const { return m_nearSearchVC; }
    Screen *naviOptVC() const { return m_naviOptVC; }
    WebBrowserVC *webBrowser() const;
    ProductManualVC *productManualVC() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void push(Screen *screen);

    GroupedTableView *m_tv;
    SwipeRecognizer *m_swipe = nullptr;
    QStringList m_dataList;
    QStringList m_imageList;
    QString m_language;
    QPointer<Screen> m_nearSearchVC;
    QPointer<Screen> m_naviOptVC;
    QPointer<WebBrowserVC> m_webBrowser;
    QPointer<ProductManualVC> m_productManualVC;
};
