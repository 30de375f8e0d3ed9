#include "network/ReleaseNotes.h"

#include "Util/Log.h"
#include "network/NewestOffer.h"
#include "network/VelmiraRecords.h"
#include "network/VelmiraServerController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace ReleaseNotes {
namespace {

const QByteArray kDateMarker = QByteArrayLiteral("@Date:@");
const QByteArray kContentMarker = QByteArrayLiteral("@Content:@");
const QByteArray kPartEnd = QByteArrayLiteral("###\n");
// The cache file holds the notes plus a few markers.
constexpr qint64 kMaxCacheFile = kMaxContentBytes + 4096;

QString fileNamePart(QString text) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    text.replace(unsafe, QStringLiteral("_"));
    return text;
}

// A raw line break would end the part early; the service's own form for it is "<br>".
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return text;
}

} // namespace

QString cacheFilePath(const QString& appLanguage, const QString& appVersion) {
    QString language = appLanguage;
    language.replace(QLatin1Char('_'), QLatin1Char('-'));
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/ReleaseNote/ReleaseNote_") +
           fileNamePart(language) + QLatin1Char('_') + fileNamePart(appVersion) + QStringLiteral(".txt");
}

QByteArray serialize(const Note& note) {
    return kDateMarker + oneLine(note.date).toUtf8() + kPartEnd + kContentMarker + oneLine(note.content).toUtf8() + kPartEnd;
}

std::optional<Note> parse(const QByteArray& text) {
    if (text.size() > kMaxCacheFile)
        return std::nullopt;
    Note note;
    bool haveDate = false;
    bool haveContent = false;
    for (const QByteArray& part : text.split('\n')) {
        if (part.isEmpty())
            continue;
        if (!part.endsWith("###"))
            return std::nullopt;
        const QByteArray body = part.chopped(3);
        if (body.startsWith(kDateMarker) && !haveDate) {
            note.date = QString::fromUtf8(body.mid(kDateMarker.size()));
            haveDate = true;
        } else if (body.startsWith(kContentMarker) && !haveContent) {
            note.content = QString::fromUtf8(body.mid(kContentMarker.size()));
            haveContent = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveDate || !haveContent || note.content.toUtf8().size() > kMaxContentBytes)
        return std::nullopt;
    return note;
}

std::optional<Note> readCache(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxCacheFile) {
        LOG(WARNING) << "release notes cache too large, ignored: " << path;
        return std::nullopt;
    }
    return parse(file.read(kMaxCacheFile + 1));
}

bool writeCache(const QString& path, const Note& note) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(serialize(note));
    return file.commit();
}

FetchResult fetch(const QString& currentVersion, Note* note) {
    QList<QObject*> records;
    if (!VendorOffers::queryOffers(VendorOffers::applicationRequest(), &records))
        return FetchResult::NoAnswer;
    FetchResult result = FetchResult::NotOffered;
    for (const QObject* object : std::as_const(records)) {
        const auto* record = qobject_cast<const ReturnDetialInfo*>(object);
        if (!record || VelmiraServerController::versionCompare(record->version(), currentVersion) != 0)
            continue;
        if (record->description().toUtf8().size() > kMaxContentBytes) {
            LOG(WARNING) << "release notes refused, size = " << record->description().toUtf8().size();
            result = FetchResult::TooLarge;
            break;
        }
        note->date = record->show_date();
        note->content = record->description();
        result = FetchResult::Ok;
        break;
    }
    qDeleteAll(records);
    return result;
}

QString displayText(const QString& content) {
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    QString text = content;
    text.replace(lineBreak, QStringLiteral("\n"));
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\t' || c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

} // namespace ReleaseNotes
