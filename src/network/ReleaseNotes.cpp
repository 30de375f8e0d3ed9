/*
 * Gets the release notes for the running version from the service, keeps them in a cache file per
 * language and version, and prepares them for display. The cache file has two lines, each made of
 * a marker, one-line text and "###". serialize writes that form, and parse reads it back, refusing
 * anything else. readCache and writeCache open the cache folder as a descriptor through
 * openCacheFolder, work on the file name relative to that descriptor, and close it afterwards.
 * fetch takes the description of the record whose version equals the current one, and displayText
 * turns "<br>" back into line breaks.
 */
#include "network/ReleaseNotes.h"

#include "Util/Log.h"
#include "network/NewestOffer.h"
#include "network/VelmiraRecords.h"
#include "network/VelmiraServerController.h"
#include "platform/BoundedFile.h"
#include "platform/PrivateDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

namespace ReleaseNotes {
namespace {

const QByteArray kDateMarker = QByteArrayLiteral("@Date:@");
const QByteArray kContentMarker = QByteArrayLiteral("@Content:@");
const QByteArray kPartEnd = QByteArrayLiteral("###\n");
// The cache file holds the notes plus a few markers.
constexpr qint64 kMaxCacheFile = kMaxContentBytes + 4096;

// Every character other than letters, digits, dot, underscore and dash becomes '_'. "en-US" stays
// as it is, and "a/b" becomes "a_b", so a part can never add a folder level.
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
    // For language "en_US" and version "2.1.0", the name ends in
    // "/ReleaseNote/ReleaseNote_en-US_2.1.0.txt".
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/ReleaseNote/ReleaseNote_") +
           fileNamePart(language) + QLatin1Char('_') + fileNamePart(appVersion) + QStringLiteral(".txt");
}

QByteArray serialize(const Note& note) {
    // The output is "@Date:@D###\n@Content:@C###\n". oneLine guarantees neither D nor C holds a
    // newline.
    return kDateMarker + oneLine(note.date).toUtf8() + kPartEnd + kContentMarker + oneLine(note.content).toUtf8() + kPartEnd;
}

std::optional<Note> parse(const QByteArray& text) {
    // Size is checked before splitting, so an oversized file is refused without any parsing work.
    if (text.size() > kMaxCacheFile)
        return std::nullopt;
    Note note;
    bool haveDate = false;
    bool haveContent = false;
    // The trailing "\n" leaves an empty last part, which the skip drops.
    for (const QByteArray& part : text.split('\n')) {
        if (part.isEmpty())
            continue;
        if (!part.endsWith("###"))
            return std::nullopt;
        const QByteArray body = part.chopped(3);
        // A second date or content line falls through to the final else branch, so duplicates make
        // the whole file invalid.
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
    // Both parts are required, and the content limit is checked on the decoded text as it would be
    // re-encoded.
    if (!haveDate || !haveContent || note.content.toUtf8().size() > kMaxContentBytes)
        return std::nullopt;
    return note;
}

namespace {

// The cache folder (below the user's cache folder) opened as one of ours: every folder from the
// user's cache folder down is never followed through a link, must be the user's and is made
// user-only. -1 when it cannot be (logged); `create` makes missing folders.
int openCacheFolder(const QString& path, bool create) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString base = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    // The path must lie strictly below the user's cache folder. Only the components under it go to
    // openPrivateDir, which checks each one.
    if (!folder.startsWith(base + QLatin1Char('/'))) {
        LOG(WARNING) << "release notes cache outside the cache folder, not used: " << path;
        return -1;
    }
    const QStringList components = folder.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // When reading, a missing folder means no cache. It is not created, and nothing is logged.
    if (!create && !QFileInfo::exists(folder))
        return -1;
    QString error;
    const int fd = platform::openPrivateDir(base, components, &error);
    if (fd < 0)
        LOG(WARNING) << "release notes cache folder refused: " << error;
    return fd;
}

} // namespace

std::optional<Note> readCache(const QString& path) {
    const int folder = openCacheFolder(path, false);
    if (folder < 0)
        return std::nullopt;
    QByteArray text;
    QString why;
    const platform::FileCheck read =
        platform::readRegularFileAt(folder, QFileInfo(path).fileName(), kMaxCacheFile, &text, &why);
    ::close(folder);
    // A missing file is the normal first-run case and is not logged.
    if (read == platform::FileCheck::Missing)
        return std::nullopt;
    if (read != platform::FileCheck::Fine) {
        LOG(WARNING) << "release notes cache ignored (" << why << "): " << path;
        return std::nullopt;
    }
    return parse(text);
}

bool writeCache(const QString& path, const Note& note) {
    const int folder = openCacheFolder(path, true);
    if (folder < 0)
        return false;
    QString error;
    // Replaces whatever is at the name (a planted link included) instead of writing through it.
    const bool written = platform::writePrivateFileAt(folder, QFileInfo(path).fileName(), serialize(note), &error);
    ::close(folder);
    if (!written)
        LOG(WARNING) << "release notes cache not written: " << error;
    return written;
}

FetchResult fetch(const QString& currentVersion, Note* note) {
    QList<QObject*> records;
    if (!VendorOffers::queryOffers(VendorOffers::applicationRequest(), &records))
        return FetchResult::NoAnswer;
    // The result stays NotOffered unless some record's version equals the current version.
    FetchResult result = FetchResult::NotOffered;
    for (const QObject* object : std::as_const(records)) {
        const auto* record = qobject_cast<const ReturnDetialInfo*>(object);
        // Only the notes for exactly the running version count, and the first matching record
        // decides.
        if (!record || VelmiraServerController::versionCompare(record->version(), currentVersion) != 0)
            continue;
        // An oversized description ends the search; later records with the same version are not
        // tried.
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
    // Records are deleted on every path once the query has succeeded.
    qDeleteAll(records);
    return result;
}

QString displayText(const QString& content) {
    // Matches "<br>", "<br/>" and "<BR />", in any letter case.
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    QString text = content;
    text.replace(lineBreak, QStringLiteral("\n"));
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        // Newline and tab are kept. Other control characters, such as '\r' or escape, are dropped.
        if (u == '\n' || u == '\t' || c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

} // namespace ReleaseNotes
