#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// One entry of the home screen's grid: an icon over a title, with a clear button over both that takes
// every touch.
class HomePageButton : public QWidget
{
    Q_OBJECT
public:
    explicit HomePageButton(const QRect &frame, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    void setImage(const QPixmap &image);

    QLabel *imageView() const { return m_imageView; }
    QLabel *titleLable() const { return m_titleLable; }
    QPushButton *backgroundBtn() const { return m_backgroundBtn; }

Q_SIGNALS:
    // A tap on the entry (touch up inside its button).
    void clicked();

private:
    QLabel *m_imageView;
    QLabel *m_titleLable;
    QPushButton *m_backgroundBtn;
};
