#pragma once
// The release notes of the running version: asked of the vendor service once, then kept in the
// user's cache folder (one file per language and version) and shown from there, also when the
// service cannot be reached. Notes are text: the service's "<br>" become line breaks and nothing
// else is interpreted; notes larger than kMaxContentBytes are refused.

#include <QByteArray>
#include <QString>

#include <optional>

namespace ReleaseNotes {

// Larger notes are not release notes of ours; neither shown nor cached.
inline constexpr qsizetype kMaxContentBytes = 64 * 1024;

struct Note {
    QString date;
    QString content; // as the service sent it: line breaks as "<br>"
};

enum class FetchResult {
    Ok,
    NoAnswer,   // the service could not be reached or did not answer
    NotOffered, // the service has no entry for this version
    TooLarge,   // the notes exceed kMaxContentBytes
};

// <cache folder>/ReleaseNote/ReleaseNote_<language with "-">_<version>.txt; characters that do not
// belong in a file name are replaced by "_".
QString cacheFilePath(const QString& appLanguage, const QString& appVersion);

// The cache file's text: "@Date:@<date>###\n@Content:@<content>###\n" (UTF-8).
QByteArray serialize(const Note& note);
// Reads that text back; nothing for text that is too large or not in that form.
std::optional<Note> parse(const QByteArray& text);

std::optional<Note> readCache(const QString& path);
// Writes atomically (a half-written cache never shows); false when it could not be written.
bool writeCache(const QString& path, const Note& note);

// Asks the service for the notes of `currentVersion` (without "v"). Blocks the calling thread for
// the request.
FetchResult fetch(const QString& currentVersion, Note* note);

// The notes as the user reads them: "<br>" as line breaks, control characters other than line
// breaks and tabs removed; no other markup is interpreted.
QString displayText(const QString& content);

} // namespace ReleaseNotes
