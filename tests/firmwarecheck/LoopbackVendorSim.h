#pragma once
// lumio-vendor-sim on a loopback port for the version-check suites. The vendor client reads its
// endpoint once, so a suite keeps one port and restarts the sim on it with other offers or faults.
// The sim dies with the test process, even when the test aborts.

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/prctl.h>

class LoopbackVendorSim {
public:
    LoopbackVendorSim() = default;
    LoopbackVendorSim(const LoopbackVendorSim&) = delete;
    LoopbackVendorSim& operator=(const LoopbackVendorSim&) = delete;
    ~LoopbackVendorSim() { stop(); }

    // (Re)starts the sim on this object's port (a free one the first time) with `offers` as its
    // offers file (none: the demo offers) and `faults` as --fault specs. The request log starts empty.
    bool start(const QJsonObject& offers = {}, const QStringList& faults = {}, QString* error = nullptr) {
        stop();
        QString ignored;
        QString& err = error ? *error : ignored;
        QFile::remove(logPath());
        QStringList args = {QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--log"), logPath()};
        if (!offers.isEmpty()) {
            const QString path = m_dir.filePath(QStringLiteral("offers.json"));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                err = QStringLiteral("cannot write the offers file");
                return false;
            }
            file.write(QJsonDocument(offers).toJson());
            file.close();
            args << QStringLiteral("--offers") << path;
        }
        for (const QString& fault : faults)
            args << QStringLiteral("--fault") << fault;
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.txt")));
        m_process.start(qEnvironmentVariable("LUMIO_BIN_DIR") + QStringLiteral("/lumio-vendor-sim"), args);
        if (!m_process.waitForStarted(5000)) {
            err = m_process.errorString();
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
            err = QStringLiteral("the sim did not come up: %1").arg(QString::fromUtf8(line));
            return false;
        }
        m_port = match.captured(1).toUShort();
        return true;
    }

    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString apiUrl() const { return QStringLiteral("http://127.0.0.1:%1/software/software_api.php").arg(m_port); }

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
    // GET requests for one reference list ("country", "os", ...).
    int listRequests(const QString& list) const {
        int n = 0;
        for (const QJsonObject& entry : requests())
            if (entry.value(QStringLiteral("method")).toString() == QLatin1String("GET") &&
                entry.value(QStringLiteral("query")).toObject().contains(list))
                ++n;
        return n;
    }

    QList<QJsonObject> requests() const {
        QList<QJsonObject> entries;
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                entries.append(QJsonDocument::fromJson(line).object());
        return entries;
    }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("requests.jsonl")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// Points the vendor client at `endpoint`; read once, when the client is created.
inline void pointVendorClientAt(const QString& endpoint) {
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
