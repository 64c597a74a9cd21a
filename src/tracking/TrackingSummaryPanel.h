#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The summary panel of the tracking screen: four round-cornered buttons with captions below them, for
// arming and disarming the fence, the map type and the route to the device. The buttons act when pressed
// down; a tap elsewhere on the panel asks for it to close.
class TrackingSummaryPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMapTypeButtonTag = 101;
    static constexpr int kMapTypeCaptionTag = 102;

    explicit TrackingSummaryPanel(QWidget *parent = nullptr);

    QPushButton *fortifyButton() const { return m_fortify; }
    QPushButton *disarmButton() const { return m_disarm; }
    QPushButton *mapTypeButton() const { return m_mapType; }
    QLabel *mapTypeCaption() const { return m_mapTypeCaption; }
    QPushButton *navigationButton() const { return m_navigation; }
    // The picture and caption of the map-type button: the other type's.
    void showMapTypeChoice(bool satelliteShown);

Q_SIGNALS:
    void fortifyPressed();
    void disarmPressed();
    void mapTypePressed();
    void navigationPressed();
    void backgroundTapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *addButton(int x, const QString &picture, bool translucent);
    QLabel *addCaption(int x, int width, const QString &text);

    QPushButton *m_fortify;
    QPushButton *m_disarm;
    QPushButton *m_mapType;
    QPushButton *m_navigation;
    QLabel *m_mapTypeCaption;
};
