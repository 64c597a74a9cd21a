#pragma once

#include "AlertBox.h"
#include "DeviceListRecords.h"
#include "Screen.h"

#include <QPointer>
#include <QStringList>

#include <optional>


// The speed limit of a reported camera: twelve limits, a confirmation that names the camera, the limit,
// the position and the time, then the upload ("SaveEDOGData1") for the device that reports. Without a
// position fix nothing is reported.
class SpeedLimitViewController : public Screen
{
    Q_OBJECT
public:
    static constexpr float kAngle = 20.0f;

    explicit SpeedLimitViewController(QWidget *parent = nullptr);

    static QStringList speedArray();
    // The confirmation text: the camera's label, the limit, the position as the fields hold it (longitude
    // text, then latitude text) and the date and time; the date in the interface's language.
    static QString confirmationText(const QString &name, const QString &speed, const QString &myLat,
                                    const QString &myLong, const QDateTime &now);

    void setMyid(qint64 id) { m_myid = id; }
    void setMyName(const QString &name) { m_myName = name; }
    void setDeviceInfo(const MobileDeviceAndLocation &device) { m_deviceInfo = device; }
    // The phone's position: the floats sent, and the texts shown ("%f"; myLat holds the longitude).
    void setMylat(float latitude) { m_mylat = latitude; m_hasPosition = true; }
    void setMylong(float longitude) { m_mylong = longitude; }
    void setMyLat(const QString &text) { m_myLat = text; }
    void setMyLong(const QString &text) { m_myLong = text; }

    qint64 myid() const { return m_myid; }
    QString myName() const { return m_myName; }
    QString guid() const { return m_guid; }
    float myseed() const { return m_myseed; }
    bool hasPosition() const { return m_hasPosition; }
    AlertBox *confirmation() const { return m_confirmation; }

public Q_SLOTS:
    void interClik(int tag);
    void alertViewClickedButtonAtIndex(int index);
    void soapRequest();

protected:
    void viewDidLoad() override;

private:
    QString m_myName;
    QString m_myLat;
    QString m_myLong;
    qint64 m_myid = 0;
    float m_mylat = 0.0f;
    float m_mylong = 0.0f;
    float m_myseed = 0.0f;
    float m_myangle = 0.0f;
    std::optional<MobileDeviceAndLocation> m_deviceInfo;
    QString m_mySpeed;
    QString m_guid;
    bool m_hasPosition = false;
    QPointer<AlertBox> m_confirmation;
};
