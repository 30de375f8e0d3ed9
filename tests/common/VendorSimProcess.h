#pragma once
// Runs lumio-vendor-sim on a loopback port for a test and reads back its request log. A restart keeps
// the port (the vendor client reads its endpoint once), and the request log starts empty on every
// start. The sim dies with the test process, even when the test aborts.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <signal.h>
#include <sys/prctl.h>

class VendorSimProcess {
public:
    VendorSimProcess() = default;
    VendorSimProcess(const VendorSimProcess&) = delete;
    VendorSimProcess& operator=(const VendorSimProcess&) = delete;
    ~VendorSimProcess() { stop(); }

    // (Re)starts the sim with `args` (plus --port and --log): a free port the first time, the same port
    // afterwards. `offersJson`, when given, is written to a file and passed as --offers. False with
    // `error` set when it does not come up.
    bool start(const QStringList& args = {}, const QByteArray& offersJson = {}, QString* error = nullptr) {
        stop();
        QString dummy;
        QString& err = error ? *error : dummy;
        const QString program = qEnvironmentVariable("LUMIO_BIN_DIR") + QStringLiteral("/lumio-vendor-sim");
        m_logPath = m_dir.filePath(QStringLiteral("requests.jsonl"));
        QFile::remove(m_logPath);
        QStringList all = {QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--log"), m_logPath};
        if (!offersJson.isEmpty()) {
            const QString offers = m_dir.filePath(QStringLiteral("offers.json"));
            QFile file(offers);
            if (!file.open(QIODevice::WriteOnly) || file.write(offersJson) != offersJson.size()) {
                err = QStringLiteral("cannot write the offers file");
                return false;
            }
            file.close();
            all << QStringLiteral("--offers") << offers;
        }
        all << args;
        // The sim dies with the test process, even when the test aborts.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.txt")));
        m_process.start(program, all);
        if (!m_process.waitForStarted(5000)) {
            err = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
            return false;
        }
        QByteArray line;
        QElapsedTimer timer;
        timer.start();
        while (!line.contains('\n') && timer.elapsed() < 10000) {
            if (!m_process.waitForReadyRead(500) && m_process.state() != QProcess::Running)
                break;
            line += m_process.readAllStandardOutput();
        }
        static const QRegularExpression listening(QStringLiteral(R"(^listening on 127\.0\.0\.1:(\d+)\n)"));
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(line));
        if (!match.hasMatch()) {
            err = QStringLiteral("the sim did not report its port: \"%1\" %2").arg(QString::fromUtf8(line), stderrText());
            return false;
        }
        m_port = match.captured(1).toUShort();
        return true;
    }

    // Starts with `offers` as the offers file (empty: the demo offers) and `faults` as --fault specs.
    bool startWithOffers(const QJsonObject& offers = {}, const QStringList& faults = {}, QString* error = nullptr) {
        QStringList args;
        for (const QString& fault : faults)
            args << QStringLiteral("--fault") << fault;
        return start(args, offers.isEmpty() ? QByteArray() : QJsonDocument(offers).toJson(), error);
    }

    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
    }

    quint16 port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString apiUrl() const { return baseUrl() + QStringLiteral("/software/software_api.php"); }
    QString stderrText() const {
        QFile file(m_dir.filePath(QStringLiteral("stderr.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Every request the sim has logged so far, oldest first.
    QList<QJsonObject> requests() const {
        QList<QJsonObject> entries;
        QFile file(m_logPath);
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines)
            if (!line.trimmed().isEmpty())
                entries.append(QJsonDocument::fromJson(line).object());
        return entries;
    }

    // The multipart fields of every download query received so far, oldest first.
    QList<QJsonObject> downloadQueries() const {
        QList<QJsonObject> forms;
        for (const QJsonObject& entry : requests())
            if (entry.value(QStringLiteral("method")).toString() == QLatin1String("POST"))
                forms.append(entry.value(QStringLiteral("form")).toObject());
        return forms;
    }
    // The p_id of every download query so far.
    QStringList queriedProductIds() const {
        QStringList ids;
        for (const QJsonObject& form : downloadQueries())
            ids << form.value(QStringLiteral("p_id")).toString();
        return ids;
    }
    // When the sim received each download query for `productId`, in milliseconds since the epoch.
    QList<qint64> queryTimes(const QString& productId) const {
        QList<qint64> times;
        for (const QJsonObject& entry : requests())
            if (entry.value(QStringLiteral("method")).toString() == QLatin1String("POST") &&
                entry.value(QStringLiteral("form")).toObject().value(QStringLiteral("p_id")).toString() == productId)
                times << entry.value(QStringLiteral("time_ms")).toInteger();
        return times;
    }
    // GET requests for one reference list ("country", "os", ...).
    int listRequests(const QString& list) const {
        int n = 0;
        for (const QJsonObject& entry : requests())
            if (entry.value(QStringLiteral("method")).toString() == QLatin1String("GET") &&
                entry.value(QStringLiteral("query")).toObject().contains(list))
                ++n;
        return n;
    }

    // Changes the faults of the running sim ("clear" endpoints first, then each spec).
    bool setFaults(const QStringList& specs, const QStringList& clear = {}) {
        QString query;
        for (const QString& endpoint : clear)
            query += QStringLiteral("&clear=") + QString::fromUtf8(QUrl::toPercentEncoding(endpoint));
        for (const QString& spec : specs)
            query += QStringLiteral("&set=") + QString::fromUtf8(QUrl::toPercentEncoding(spec));
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(baseUrl() + QStringLiteral("/_sim/fault?") + query.mid(1))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        const bool ok = finished.wait(5000) && reply->error() == QNetworkReply::NoError;
        delete reply;
        return ok;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_logPath;
    quint16 m_port = 0;
};

// Points the vendor client at `endpoint` (empty: the vendor's own endpoint) for every client created
// afterwards.
inline void setServerOverride(const QString& endpoint) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"), QStringLiteral("ServerInfo"));
    settings.setValue(QStringLiteral("API_SERVER"), endpoint);
    settings.sync();
}

// An offers file whose offers are `offers` (the demo lists stay).
inline QJsonObject offersFile(const QJsonArray& offers) { return QJsonObject{{QStringLiteral("offers"), offers}}; }

inline QJsonObject offer(const QString& productId, const QString& version, const QString& url = {},
                         const QString& subCategory = {}) {
    QJsonObject o{{QStringLiteral("p_id"), productId}, {QStringLiteral("version"), version}};
    if (!url.isEmpty())
        o.insert(QStringLiteral("download_global"), url);
    if (!subCategory.isEmpty())
        o.insert(QStringLiteral("p_category_s"), subCategory);
    return o;
}
