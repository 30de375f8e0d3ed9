// Every interface language is complete: each file start-up can load holds every English key with a
// finished text that keeps the English placeholders, and every key the program uses exists.

#include "AppStartup.h"
#include "TsFile.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// The checkout's root comes from LUMIO_SOURCE_DIR; when it is unset this is empty, and
// initTestCase stops before any path is built from it.
QString sourceDir() { return qEnvironmentVariable("LUMIO_SOURCE_DIR"); }
QString translationsDir() { return sourceDir() + QStringLiteral("/translations"); }

// Placeholders and markup a translation must keep: {0}, %1, %L1, %n, HTML tags and line breaks.
QStringList placeholders(const QString& text) {
    // Built once for all calls. Each alternative is one token a translator must carry over: a
    // numbered brace, %1 or %L1, %n, any tag, or a line break. Only real angle brackets count as a
    // tag, so in the LAB_B rows the escaped &lt;br&gt; must reach this function as <br> for the
    // "markup lost" row to differ from the rest.
    static const QRegularExpression pattern(QStringLiteral("\\{\\d+\\}|%L?\\d+|%n|<[^>]*>|\\n"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // Sorting frees the order but keeps the count: "{1} {0}" matches "{0} {1}", while "Hallo {1}"
    // gives [{1}] against the English [{0}] and is reported.
    found.sort();
    return found;
}

// A translation that is still a key name, such as "LAB_HOME {0}", counts as untranslated even when
// that key is not in the English file.
bool looksLikeKey(const QString& text) {
    // Leading blanks, then LA or LAB, an underscore and at least one non-blank character; a key
    // further into the text does not match.
    static const QRegularExpression key(QStringLiteral("^\\s*LAB?_\\S"));
    return key.match(text).hasMatch();
}

// Everything wrong with one language's file measured against the English one, one line each.
QStringList problems(const TsFile& english, const TsFile& other, const QString& language) {
    QStringList found;
    // An unreadable file ends the check with that single line, since its parsed messages say
    // nothing about the file.
    if (!other.error.isEmpty())
        return {QStringLiteral("unreadable: ") + other.error};
    if (other.language != language)
        found << QStringLiteral("language attribute is \"%1\"").arg(other.language);
    // Walking the English key order keeps the report in English order and finds every missing key;
    // keys only the other file has are found after the loop.
    for (const QString& key : english.keyOrder) {
        const auto it = other.messages.constFind(key);
        if (it == other.messages.constEnd()) {
            found << key + QStringLiteral(": missing");
            continue;
        }
        const TsMessage& message = *it;
        if (message.count > 1)
            found << key + QStringLiteral(": appears %1 times").arg(message.count);
        if (!message.type.isEmpty())
            found << key + QStringLiteral(": marked ") + message.type;
        // Whitespace-only counts as empty; an empty text skips the raw-key test but still reaches
        // the placeholder comparison, so the "empty" row also gets a placeholder line.
        if (message.text.trimmed().isEmpty())
            found << key + QStringLiteral(": empty");
        else if (english.messages.contains(message.text) || looksLikeKey(message.text))
            found << key + QStringLiteral(": raw key \"%1\"").arg(message.text);
        // Run for every key that is present, whatever was found above, so one key can collect
        // several lines.
        const QStringList want = placeholders(english.messages.value(key).text);
        const QStringList have = placeholders(message.text);
        if (want != have)
            found << key + QStringLiteral(": placeholders %1, English has %2")
                               .arg(have.join(QLatin1Char(' ')), want.join(QLatin1Char(' ')));
    }
    for (const QString& key : other.keyOrder)
        if (!english.messages.contains(key))
            found << key + QStringLiteral(": not in en_US.ts");
    return found;
}

// Lets checkerFindsFaults feed parseTs bytes built in memory instead of a file; parseTs is handed
// an open device, so the buffer is opened read-only first.
TsFile parseText(const QByteArray& xml) {
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return parseTs(&buffer);
}

// A minimal TS document with one context, so a row differs from the English file only where it
// means to.
QByteArray tsText(const char* language, const QByteArray& messages) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"") +
           language + "\">\n<context>\n<name>Lumio</name>\n" + messages + "</context>\n</TS>\n";
}

QByteArray message(const char* key, const QByteArray& translation) {
    return QByteArray("<message><source>") + key + "</source>" + translation + "</message>\n";
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checkerFindsFaults_data();
    void checkerFindsFaults();
    void languageIsComplete_data();
    void languageIsComplete();
    void everyFileIsALanguageStartupKnows();
    void everyKeyUsedBySourceExists();

private:
    // Read once in initTestCase and shared by the per-language check and the source scan.
    TsFile m_english;
};

void TestTranslations::initTestCase() {
    QVERIFY2(!sourceDir().isEmpty(), "LUMIO_SOURCE_DIR is not set");
    m_english = readTs(translationsDir() + QStringLiteral("/en_US.ts"));
    QVERIFY2(m_english.error.isEmpty(), qPrintable(m_english.error));
    // problems walks the English keys, so a nearly empty English file would let every language
    // pass; more than a hundred keys shows the real file was read.
    QVERIFY(m_english.keyOrder.size() > 100);
}

// The checker itself, on small files with one fault each.
void TestTranslations::checkerFindsFaults_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected"); // empty: no problem at all

    // Every row but "markup lost" ends with this correct LAB_B, carrying %1 and a line-break tag,
    // so each row's one problem lies in LAB_A.
    const QByteArray tail = message("LAB_B", "<translation>Speichern unter %1&lt;br&gt;jetzt</translation>");
    QTest::newRow("complete") << tsText("de_DE", message("LAB_A", "<translation>Hallo {0}</translation>") + tail)
                              << QString();
    QTest::newRow("missing key") << tsText("de_DE", tail) << "LAB_A: missing";
    QTest::newRow("unfinished") << tsText("de_DE", message("LAB_A", "<translation type=\"unfinished\">Hallo {0}"
                                                                    "</translation>") + tail)
                                << "LAB_A: marked unfinished";
    QTest::newRow("empty") << tsText("de_DE", message("LAB_A", "<translation></translation>") + tail)
                           << "LAB_A: empty";
    QTest::newRow("raw key") << tsText("de_DE", message("LAB_A", "<translation>LAB_A</translation>") + tail)
                             << "LAB_A: raw key";
    // LAB_HOME is no key of this small English file, so only looksLikeKey catches it, though {0}
    // is kept.
    QTest::newRow("another key") << tsText("de_DE", message("LAB_A", "<translation>LAB_HOME {0}</translation>") + tail)
                                 << "LAB_A: raw key";
    QTest::newRow("placeholder lost") << tsText("de_DE", message("LAB_A", "<translation>Hallo</translation>") + tail)
                                      << "LAB_A: placeholders";
    QTest::newRow("placeholder renumbered")
        << tsText("de_DE", message("LAB_A", "<translation>Hallo {1}</translation>") + tail) << "LAB_A: placeholders";
    QTest::newRow("markup lost") << tsText("de_DE", message("LAB_A", "<translation>Hallo {0}</translation>") +
                                                        message("LAB_B", "<translation>Speichern %1</translation>"))
                                 << "LAB_B: placeholders";
    QTest::newRow("key twice") << tsText("de_DE", message("LAB_A", "<translation>Hallo {0}</translation>") +
                                                      message("LAB_A", "<translation>Hi {0}</translation>") + tail)
                               << "LAB_A: appears 2 times";
    QTest::newRow("stale key") << tsText("de_DE", message("LAB_A", "<translation>Hallo {0}</translation>") + tail +
                                                      message("LAB_OLD", "<translation>Alt</translation>"))
                               << "LAB_OLD: not in en_US.ts";
    // problems is called with de_DE, so fr_FR in the file is the one problem.
    QTest::newRow("wrong language") << tsText("fr_FR", message("LAB_A", "<translation>Hallo {0}</translation>") + tail)
                                    << "language attribute";
    QTest::newRow("not XML") << QByteArray("<TS><context>") << "unreadable";
}

void TestTranslations::checkerFindsFaults() {
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    const TsFile english =
        parseText(tsText("en_US", message("LAB_A", "<translation>Hello {0}</translation>") +
                                      message("LAB_B", "<translation>Save as %1&lt;br&gt;now</translation>")));
    // If parsing lost a key here, the "missing" rows would pass for the wrong reason.
    QCOMPARE(english.keyOrder, QStringList({"LAB_A", "LAB_B"}));
    const QStringList found = problems(english, parseText(file), QStringLiteral("de_DE"));
    if (expected.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    } else {
        // A row names only the start of one line, and other lines may appear too, such as the
        // placeholder line that follows an empty text.
        const bool named = std::any_of(found.cbegin(), found.cend(),
                                       [&](const QString& line) { return line.startsWith(expected); });
        QVERIFY2(named, qPrintable(found.join('\n')));
    }
}

void TestTranslations::languageIsComplete_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : startup::supportedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

void TestTranslations::languageIsComplete() {
    QFETCH(QString, language);
    const QString path = translationsDir() + QLatin1Char('/') + language + QStringLiteral(".ts");
    QVERIFY2(QFileInfo::exists(path), qPrintable(path + QStringLiteral(" is missing")));
    const QStringList found = problems(m_english, readTs(path), language);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 problem(s) in %2.ts:\n  ").arg(found.size()).arg(language) +
                                         found.join(QStringLiteral("\n  "))));
}

// A file for a language start-up never picks would be built in and shipped but never shown.
void TestTranslations::everyFileIsALanguageStartupKnows() {
    const QStringList files = QDir(translationsDir()).entryList({QStringLiteral("*.ts")}, QDir::Files);
    // Without this, a wrong folder giving an empty list would pass the loop.
    QVERIFY(files.contains(QStringLiteral("en_US.ts")));
    // completeBaseName turns "de_DE.ts" into "de_DE", the form supportedLanguages is searched for.
    for (const QString& file : files)
        QVERIFY2(startup::supportedLanguages().contains(QFileInfo(file).completeBaseName()), qPrintable(file));
}

// The quoted pattern takes a whole string literal starting LA_ or LAB_ with no quote, backslash or
// line break inside; spaces are allowed, so "LAB_X %1" would be looked up as that whole text.
void TestTranslations::everyKeyUsedBySourceExists() {
    // A quoted key in code, or a key as the whole text of a Designer string.
    static const QRegularExpression quoted(QStringLiteral("\"(LAB?_[^\"\\\\\\r\\n]+)\""));
    // The whole text of a string element up to the next tag, whatever attributes the element
    // carries.
    static const QRegularExpression designer(QStringLiteral("<string[^>]*>(LAB?_[^<]+)</string>"));
    QStringList unknown;
    int used = 0;
    QDirIterator it(sourceDir() + QStringLiteral("/src"), {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString text = QString::fromUtf8(file.readAll());
        const QString relative = QDir(sourceDir()).relativeFilePath(file.fileName());
        for (const QRegularExpression* pattern : {&quoted, &designer}) {
            for (auto match = pattern->globalMatch(text); match.hasNext();) {
                const QString key = match.next().captured(1);
                ++used;
                if (!m_english.messages.contains(key))
                    unknown << relative + QStringLiteral(": ") + key;
            }
        }
    }
    // A moved source folder would otherwise yield no keys, and an empty unknown list would pass.
    QVERIFY2(used > 20, "the source scan found almost no keys; has the layout changed?");
    // A key used several times in one file is reported once.
    unknown.removeDuplicates();
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("keys missing from en_US.ts:\n  ") +
                                           unknown.join(QStringLiteral("\n  "))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
