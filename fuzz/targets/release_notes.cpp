// Release notes: the cache file read back from the user's cache folder, and the notes as the vendor
// service sends them on their way into that file and onto the screen.
#include "FuzzSupport.h"

#include "network/ReleaseNotes.h"

namespace {

bool plainText(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The input as a cache file: what reads back is what writing it again gives (a carriage return,
    // which only an edited file can hold, is written back as a line break).
    const std::optional<ReleaseNotes::Note> note = ReleaseNotes::parse(input);
    if (note && !note->date.contains(QLatin1Char('\r')) && !note->content.contains(QLatin1Char('\r'))) {
        const std::optional<ReleaseNotes::Note> again = ReleaseNotes::parse(ReleaseNotes::serialize(*note));
        FUZZ_CHECK(again && again->date == note->date && again->content == note->content);
    }
    if (note)
        FUZZ_CHECK(plainText(ReleaseNotes::displayText(note->content)));

    // The input as the service's notes (date, a zero byte, content): once cached they read back, as
    // text without control characters other than line breaks and tabs.
    const qsizetype zero = input.indexOf('\0');
    ReleaseNotes::Note sent;
    sent.date = QString::fromUtf8(input.left(qMax<qsizetype>(zero, 0)));
    sent.content = QString::fromUtf8(zero < 0 ? input : input.mid(zero + 1));
    const std::optional<ReleaseNotes::Note> cached = ReleaseNotes::parse(ReleaseNotes::serialize(sent));
    FUZZ_CHECK(cached.has_value());
    FUZZ_CHECK(plainText(ReleaseNotes::displayText(cached->content)));
    return 0;
}
