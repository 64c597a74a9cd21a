#pragma once

#include "CommandPopup.h"

#include <array>

class QStackedWidget;

// Binds phone numbers to a device, on one of three pages chosen by the record's type id each time the
// popup appears: the KVD007 page (type 2: SOS and key numbers, listen number), the KVD008 page (types 3
// and 6: the three family numbers, saved with done) and the New006 page (types 7, 13, 16, 18, 20, 21: SOS
// call number and listen number). Every action checks its numbers first and sends nothing for one that
// is not a phone number; the record changes only after the device accepted.
class LikeNumberVC : public CommandPopup
{
    Q_OBJECT
public:
    enum Page { kNoPage, kPage007, kPage008, kPageNew006 };

    explicit LikeNumberVC(QWidget *parent = nullptr);

    Page page() const;
    // The KVD007 page: SOS, key 1 to 3, listen.
    QLineEdit *field007(int row) const { return m_fields007.at(std::size_t(row)); }
    QPushButton *button007(int row) const { return m_buttons007.at(std::size_t(row)); }
    // The KVD008 page's numbers 1 to 3 (index 0 to 2).
    QLineEdit *numText(int index) const { return m_numTexts.at(std::size_t(index)); }
    QLineEdit *telNum1() const { return m_telNum1; }
    QLineEdit *telNum2() const { return m_telNum2; }
    QPushButton *button1() const { return m_button1; }
    QPushButton *button2() const { return m_button2; }

    // ButtonNum of a KVD007 bind row: SOS 1, keys 1 to 3 give 2 to 4.
    static int buttonNum(int row) { return row + 1; }

    void setPhoneNumberFor007(int row);
    void setListenNumberFor007();
    void setPhoneNumberFor606();
    void setListenNumberFor606();
    void setPhoneNumberFor008();

    // Done saves the KVD008 page; the other pages send from their rows.
    void done() override;

protected:
    void viewWillAppear(bool animated) override;

private:
    QWidget *build007();
    QWidget *build008();
    QWidget *buildNew006();
    QLineEdit *addRow(QWidget *page, const QString &label, const QString &buttonKey, QPushButton **button);
    void bind(const QLineEdit *field, int buttonNum, bool writesSosCallOnly);
    void listen(const QLineEdit *field);

    QStackedWidget *m_pages;
    std::array<QLineEdit *, 5> m_fields007{};
    std::array<QPushButton *, 5> m_buttons007{};
    std::array<QLineEdit *, 3> m_numTexts{};
    QLineEdit *m_telNum1 = nullptr;
    QLineEdit *m_telNum2 = nullptr;
    QPushButton *m_button1 = nullptr;
    QPushButton *m_button2 = nullptr;
    QLabel *m_title007 = nullptr;
    QLabel *m_title008 = nullptr;
    QLabel *m_titleNew006 = nullptr;
};
