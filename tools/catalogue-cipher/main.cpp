// lumio-catalogue-cipher: enciphers the readable supported-device catalogue into the container the
// application reads ("deviceInfoINI"), or deciphers such a container for inspection.
//
//   lumio-catalogue-cipher [--key-text TEXT] [--decipher] INPUT OUTPUT
//
// Without --key-text the built-in default key text is used (the build never reads anybody's
// settings). Before enciphering, the INI text is parsed as the application will parse it, so a
// malformed catalogue fails the build instead of shipping.

#include "Util/CatalogueCipher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QSettings>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "lumio-catalogue-cipher: %s\n", qPrintable(message));
    return 1;
}

// Parses the INI text with QSettings, the reader the application uses. Empty on success.
QString checkCatalogue(const QString& path) {
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return QStringLiteral("%1 is not a valid INI file").arg(path);
    QSet<QString> sections;
    const QStringList keys = ini.allKeys();
    for (const QString& key : keys) {
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QStringLiteral("%1: key \"%2\" is outside any section").arg(path, key);
        sections.insert(key.left(slash));
        if (ini.value(key).userType() != QMetaType::QString)
            return QStringLiteral("%1: value of \"%2\" does not read as one text (unquoted \",\"?)").arg(path, key);
    }
    if (sections.isEmpty())
        return QStringLiteral("%1 has no sections").arg(path);
    return QString();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumio-catalogue-cipher"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Enciphers (or deciphers) Lumio's supported-device catalogue."));
    parser.addHelpOption();
    const QCommandLineOption keyOption(QStringLiteral("key-text"),
                                       QStringLiteral("Key text (leading 16 bytes form the key); default: built in."),
                                       QStringLiteral("text"));
    const QCommandLineOption decipherOption(QStringLiteral("decipher"),
                                            QStringLiteral("Decipher INPUT into OUTPUT instead."));
    parser.addOption(keyOption);
    parser.addOption(decipherOption);
    parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("File to read."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("File to write."));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return fail(QStringLiteral("expected INPUT and OUTPUT (see --help)"));
    const QString inputPath = args.at(0);
    const QString outputPath = args.at(1);

    const QByteArray keyText =
        parser.isSet(keyOption) ? parser.value(keyOption).toUtf8() : QByteArray(CatalogueCipher::kDefaultKeyText);
    const QByteArray key = CatalogueCipher::keyFromText(keyText);

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(inputPath, input.errorString()));
    const QByteArray data = input.readAll();
    input.close();

    QByteArray result;
    if (parser.isSet(decipherOption)) {
        QString error;
        if (!CatalogueCipher::decipher(data, key, result, &error))
            return fail(QStringLiteral("cannot decipher %1: %2").arg(inputPath, error));
    } else {
        if (!CatalogueCipher::isCatalogueText(data))
            return fail(QStringLiteral("%1 is not plain UTF-8 text").arg(inputPath));
        const QString problem = checkCatalogue(inputPath);
        if (!problem.isEmpty())
            return fail(problem);
        if (!CatalogueCipher::encipher(data, key, result))
            return fail(QStringLiteral("enciphering %1 failed").arg(inputPath));
    }

    // Written whole or not at all, so an interrupted build never leaves a half file behind.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    if (output.write(result) != result.size() || !output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    return 0;
}
