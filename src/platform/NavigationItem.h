#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

// What the navigation bar shows for one screen: a title (or a title view in its place) and a left and a
// right widget. A widget set here that has no parent becomes the item's: it is deleted when it is
// replaced or the item goes. A widget with a parent stays its parent's; the same one may sit in two items.
// The bar borrows the widgets while it shows the item and gives them back afterwards.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    QWidget *leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(QWidget *widget);

    QWidget *rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(QWidget *widget);

Q_SIGNALS:
    // Any of the four changed; the bar showing the item lays itself out again.
    void changed();

private:
    void replace(QPointer<QWidget> &slot, QWidget *widget);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    // Hidden home of the widgets the item owns.
    std::unique_ptr<QWidget> m_home;
};
