#pragma once
// Reads a translation source (.ts) the way the suites need it: the language attribute and, per key
// of the shared context, its text and whether it is marked unfinished, vanished or obsolete.

#include <QFile>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

struct TsMessage {
    QString text;
    QString type; // the translation's type attribute: empty when the text is final
    int count = 0; // how often the key occurs in the context
};

struct TsFile {
    QString language;
    QHash<QString, TsMessage> messages; // key -> message, context "Lumio" only
    QStringList keyOrder;
    QStringList otherContexts;
    QString error; // empty when the file was read completely
};

inline TsFile parseTs(QIODevice* device) {
    TsFile ts;
    QXmlStreamReader xml(device);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            ts.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
            if (context != QLatin1String("Lumio"))
                ts.otherContexts << context;
        } else if (name == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (name == QLatin1String("translation") && context == QLatin1String("Lumio")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            TsMessage& message = ts.messages[source];
            message.type = type;
            message.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (++message.count == 1)
                ts.keyOrder << source;
        }
    }
    if (xml.hasError())
        ts.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return ts;
}

inline TsFile readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TsFile ts;
        ts.error = file.errorString();
        return ts;
    }
    return parseTs(&file);
}
