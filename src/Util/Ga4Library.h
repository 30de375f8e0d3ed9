#pragma once
// Anonymous usage events over the GA4 Measurement Protocol. One JSON document per event, built on the
// calling thread and handed to SendingFunction, which posts it off the calling thread and forgets it.
//
// Callers always go through singleton() and test it for null:
//
//     if (Ga4Library* ga = Ga4Library::singleton()) {
//         Ga4EventInfo info;
//         info.event_Name = QStringLiteral("Zoom");
//         info.strDescription = QStringLiteral("Change");
//         ga->sendEventInfo(info);
//     }
//
// Nothing is sent unless start-up has set the analytics-ready flag and the user agreed (AgreeGa).

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <memory>

class SendingFunction;

// What a caller fills for one event; text fields start as "None", the number as 0.
struct Ga4EventInfo {
    QString event_Name = QStringLiteral("None");
    QVariantMap mapExtraParams;                           // one parameter each (empty names and null values are skipped)
    QString strDeviceName = QStringLiteral("None");      // Device_Name
    QString strDescription = QStringLiteral("None");     // Event_Description
    double dValue = 0;                                    // Event_Value (a JSON number)
    QString strFirmwareVersion = QStringLiteral("None"); // Firmware_Version
};

// The machine's facts gathered at start-up. Values left empty are left out of the document.
struct Ga4UserInfo {
    QString client_id;
    QString user_id;
    QString Application_Name;
    QString Application_Version;
    QString Cpu_Vender;
    QString Main_DisplayCard_Vender;
    QString OS_System_Info;
    QString Mother_Board_Vendor;
    QString Screen_Resolution;
    QString Application_WindowSize;
    QString Current_Language;
    QString Memory_Capacity;

    // (name, value) of the ten user properties, in the order the document lists them.
    QList<QPair<QString, QString>> userProperties() const;
};

class Ga4Library : public QObject {
    Q_OBJECT
public:
    // The service's limits: longer values are cut to fit (never split inside a character).
    static constexpr int kMaxUserPropertyValueLength = 36;
    static constexpr int kMaxParamValueLength = 100;

    // Creates the single instance (only when both texts are non-empty) and stores the user
    // information; a later call keeps the instance and replaces the user information.
    // Returns the instance, or null when none could be created.
    static Ga4Library* init(const QString& measurementId, const QString& apiSecret, const Ga4UserInfo& userInfo);
    // The instance, or null before init().
    static Ga4Library* singleton();

    // The measurement id and API secret of the analytics store (keys MeasurementId, ApiSecret),
    // defaulting to the built-in values.
    static QString storedMeasurementId();
    static QString storedApiSecret();
    // The API secret the program ships with (a secret too: the diagnostic report removes it).
    static QString builtInApiSecret();

    // Set by start-up one second after the system information was gathered; events are dropped
    // until then.
    static std::atomic<bool>& analyticsReady();

    // Builds and sends one event; true when a document was handed to the sender.
    bool sendEventInfo(const Ga4EventInfo& info);

    // The document sendEventInfo would send (no ready/consent checks); empty when the event name or
    // the user id is missing.
    QByteArray buildDocument(const Ga4EventInfo& info) const;

    void updateUserInfo(const Ga4UserInfo& userInfo);
    Ga4UserInfo userInfo() const;

    // Debug: the document is also written to the Qt message log and the validation endpoint is used.
    void setDebug(bool bDebug);
    bool isDebug() const;

    SendingFunction* sendingFunction() const { return m_pSender.get(); }

    // Cuts `value` to at most `maxLength` UTF-16 units without splitting a surrogate pair.
    static QString cutToLength(const QString& value, int maxLength);

private:
    Ga4Library(const QString& measurementId, const QString& apiSecret);
    ~Ga4Library() override;

    mutable QMutex m_mutex; // guards m_userInfo and m_bDebug (events may come from any thread)
    Ga4UserInfo m_userInfo;
    bool m_bDebug = false;
    std::unique_ptr<SendingFunction> m_pSender;
};
