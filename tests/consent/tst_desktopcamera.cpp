// The desktop's camera switch read through real GSettings: a schema compiled for the test into a
// private folder, the memory back-end, and nothing of the machine's own schemas or settings. Each
// case runs in a child process of this suite, because GSettings fixes its schemas and back-end
// once per process: a schema with the switch on or off, none at all, one without the key, and one
// whose key has another type (reading it blindly would abort the process).

#include "platform/CameraConsent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const char* const kChildArgument = "--read-consent";

// The child: what the switch says and who denies the camera, on one line.
int readConsentInChild() {
    const char* state = "absent";
    switch (platform::readDesktopCameraSwitch()) {
    case platform::DesktopCameraSwitch::Absent:
        break;
    case platform::DesktopCameraSwitch::Enabled:
        state = "enabled";
        break;
    case platform::DesktopCameraSwitch::Disabled:
        state = "disabled";
        break;
    }
    platform::ConsentRoot root = platform::ConsentRoot::User;
    const char* verdict = "allowed";
    if (platform::deniedRoot(&root))
        verdict = root == platform::ConsentRoot::Desktop ? "desktop" : root == platform::ConsentRoot::Machine ? "machine" : "user";
    std::printf("%s %s\n", state, verdict);
    return 0;
}

QByteArray schemaXml(const QByteArray& keys) {
    return "<schemalist>\n"
           "  <schema id=\"org.gnome.desktop.privacy\" path=\"/org/gnome/desktop/privacy/\">\n" +
           keys + "  </schema>\n</schemalist>\n";
}

} // namespace

class TestDesktopCamera : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void desktopSwitch_data();
    void desktopSwitch();

private:
    // A folder of compiled schemas holding the privacy schema with these keys (none: empty folder).
    QString compileSchemas(const QString& name, const QByteArray& keys);

    QTemporaryDir m_dir;
    QString m_compiler;
};

void TestDesktopCamera::initTestCase() {
    QVERIFY(m_dir.isValid());
    // scripts/install-deps brings it (libglib2.0-bin).
    m_compiler = QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas"));
    QVERIFY2(!m_compiler.isEmpty(), "glib-compile-schemas not found");
    QVERIFY(QDir().mkpath(m_dir.filePath("empty")));
}

QString TestDesktopCamera::compileSchemas(const QString& name, const QByteArray& keys) {
    const QString folder = m_dir.filePath(name);
    if (QFile::exists(folder + "/gschemas.compiled"))
        return folder;
    QDir().mkpath(folder);
    if (!keys.isNull()) {
        QFile xml(folder + "/org.gnome.desktop.privacy.gschema.xml");
        if (!xml.open(QIODevice::WriteOnly) || xml.write(schemaXml(keys)) <= 0)
            return {};
        xml.close();
        QProcess compile;
        compile.start(m_compiler, {"--strict", folder});
        if (!compile.waitForFinished(30000) || compile.exitCode() != 0) {
            qWarning() << "glib-compile-schemas:" << compile.readAllStandardError();
            return {};
        }
    }
    return folder;
}

void TestDesktopCamera::desktopSwitch_data() {
    QTest::addColumn<QByteArray>("keys"); // null: no privacy schema at all
    QTest::addColumn<QString>("user");    // the user consent file's value; the machine file says Allow
    QTest::addColumn<QString>("expected");

    const QByteArray off = "    <key name=\"disable-camera\" type=\"b\"><default>true</default></key>\n";
    const QByteArray on = "    <key name=\"disable-camera\" type=\"b\"><default>false</default></key>\n";
    const QByteArray noKey = "    <key name=\"remember-recent-files\" type=\"b\"><default>true</default></key>\n";
    const QByteArray text = "    <key name=\"disable-camera\" type=\"s\"><default>'yes'</default></key>\n";

    QTest::newRow("camera off") << off << "Allow" << "disabled desktop";
    QTest::newRow("camera off, user Deny too") << off << "Deny" << "disabled desktop";
    QTest::newRow("camera on") << on << "Allow" << "enabled allowed";
    QTest::newRow("camera on, user Deny") << on << "Deny" << "enabled user";
    // Without the switch the consent files still decide.
    QTest::newRow("no schema") << QByteArray() << "Deny" << "absent user";
    QTest::newRow("schema without the key") << noKey << "Deny" << "absent user";
    QTest::newRow("key of another type") << text << "Deny" << "absent user";
}

void TestDesktopCamera::desktopSwitch() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, user);
    QFETCH(QString, expected);

    const QString schemas = compileSchemas(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'), keys);
    QVERIFY(!schemas.isEmpty());
    const QString machineFile = m_dir.filePath("machine-consent");
    const QString userFile = m_dir.filePath("user-consent");
    for (const auto& [path, value] : {std::pair{machineFile, QStringLiteral("Allow")}, std::pair{userFile, user}}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Value=" + value.toUtf8() + "\n");
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LUMIO_CAMERA_CONSENT_DESKTOP"); // the real GSettings this time
    env.insert("GSETTINGS_BACKEND", "memory");
    env.insert("GSETTINGS_SCHEMA_DIR", schemas);
    // No other schemas: neither the machine's nor the user's.
    env.insert("XDG_DATA_DIRS", m_dir.filePath("empty"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("empty"));
    env.insert("LUMIO_CAMERA_CONSENT_MACHINE", machineFile);
    env.insert("LUMIO_CAMERA_CONSENT_USER", userFile);

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument)});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, errors.constData());
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), expected);
}

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kChildArgument) == 0) {
        QCoreApplication app(argc, argv);
        return readConsentInChild();
    }
    QCoreApplication app(argc, argv);
    TestDesktopCamera test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopcamera.moc"
