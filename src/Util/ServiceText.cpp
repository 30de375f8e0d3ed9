/*
 * Validates outside text before it goes into paths: a strict version pattern, a
 * character-by-character file-name check, and a child-path builder that re-checks its result after
 * normalising.
 */
#include "Util/ServiceText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ServiceText {

bool isVersion(const QString& text) {
    // \z, not $: $ would also accept a final newline.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{1,9}(\\.[0-9]{1,9}){0,3}\\z"));
    return pattern.match(text).hasMatch();
}

bool isPlainFileName(const QString& text) {
    // The size limit counts UTF-8 bytes, not characters: 128 two-byte letters are 256 bytes and
    // fail.
    if (text.isEmpty() || text.toUtf8().size() > 255 || text.startsWith(QLatin1Char('.')) ||
        text.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

QString childPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || !isPlainFileName(name))
        return {};
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // cleanPath on both sides lets the comparison ignore a trailing slash or dot segment in
    // folder, so /data/x/ and a.txt give /data/x/a.txt.
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // Belt and braces: whatever the name, the result must be one level below the folder.
    if (QFileInfo(path).absolutePath() != base || QFileInfo(path).fileName() != name)
        return {};
    return path;
}

} // namespace ServiceText
