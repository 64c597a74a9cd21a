#pragma once

#include "PagedListController.h"
#include "Screen.h"
#include "SimHistoryRecords.h"

class PagedRowsModel;
class QListView;

// The bill and balance records of one SIM card, found by its phone number, ten to a page; page 1 is
// asked for again each time the list comes into view, the records shown staying until its answer replaces
// them. A blank number sends nothing. A failure or an unreadable answer says "bad_netword" and keeps the
// records shown.
class MobileCartHistoreVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit MobileCartHistoreVC(QWidget *parent = nullptr);

    void setTelPhoneNum(const QString &number) { m_telPhoneNum = number; }
    QString telPhoneNum() const { return m_telPhoneNum; }

    void loadMobileCart();
    // The "opt" of "SearchEUnicomHistory" for a page.
    QJsonObject requestOpt(int pageIndex) const;

    QList<MobileCartHistore> records() const;
    QListView *tv() const { return m_tv; }
    PagedRowsModel *model() const { return m_model; }
    PagedListController *paging() const { return m_paging; }

protected:
    void viewWillAppear(bool animated) override;

private:
    void requestPage(const PagedListController::PageQuery &query);
    void openRecord(int row);

    QString m_telPhoneNum;
    PagedRowsModel *m_model;
    QListView *m_tv;
    PagedListController *m_paging;
};
