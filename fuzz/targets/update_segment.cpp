// The update tool's result segment: the serialised text Lumio reads from shared memory, and the
// message it carries.
#include "FuzzSupport.h"

#include "Util/UpdateToolProtocol.h"

using namespace UpdateToolProtocol;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the segment's size, so a read past its end is caught.
    const QByteArray segment(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString text = QStringLiteral("stale");
    const DecodeStatus status = decodeSegment(segment.constData(), segment.size(), &text);
    if (status != DecodeOk) {
        FUZZ_CHECK(text.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!text.isEmpty() && text.size() <= kMaxMessageChars);
    // What the tool would write for this text reads back as the same text.
    const QByteArray written = encodeSegment(text, qMax<qsizetype>(segment.size(), kSegmentSize));
    QString again;
    FUZZ_CHECK(!written.isEmpty() && decodeSegment(written.constData(), written.size(), &again) == DecodeOk &&
               again == text);

    const Message m = parseMessage(text);
    FUZZ_CHECK(m.valid == m.problem.isEmpty());
    (void)forLog(text);
    if (!m.valid)
        return 0;
    // A valid message holds the values its kind allows, and the tool's own text for those values
    // reads back as the same message.
    Message back;
    switch (m.kind) {
    case KindCheckResult:
        FUZZ_CHECK(m.a >= 0 && m.a <= 1 && m.b >= 0 && m.b <= 2);
        back = parseMessage(checkResultText(m.a, m.b));
        FUZZ_CHECK(back.valid && back.a == m.a && back.b == m.b);
        break;
    case KindCancel:
        FUZZ_CHECK(parseMessage(cancelText()).kind == KindCancel);
        break;
    case KindProgress:
        FUZZ_CHECK(m.percent >= 0 && m.percent <= 100 && m.remainSeconds >= 0);
        back = parseMessage(progressText(m.percent, m.remainSeconds));
        FUZZ_CHECK(back.valid && back.percent == m.percent && back.remainSeconds == m.remainSeconds);
        break;
    case KindResult:
        FUZZ_CHECK(m.resultCode >= ResultInstalled && m.resultCode <= ResultInstallFailed);
        back = parseMessage(resultText(m.resultCode, m.version, m.folder));
        FUZZ_CHECK(back.valid && back.resultCode == m.resultCode && back.version == m.version && back.folder == m.folder);
        break;
    default:
        FUZZ_CHECK(false);
    }
    return 0;
}
