#pragma once
// What Lumio and the update tool say to each other through the tool's result segment, shared by
// both programs so that they cannot drift apart.
//
// The segment holds one QString serialised by QDataStream at its default version (a 32-bit
// big-endian byte count, 0xFFFFFFFF for a null string, then big-endian UTF-16), starting at offset
// 0. The text is a list of fields separated by "|"; the first field selects the message:
//
//   1|a|b                  the tool's version check: a = 1 when a newer version is offered, else 0;
//                          b = 0 when the tool goes on to download and install it, 1 when there is
//                          nothing to do, 2 when the vendor service did not answer
//   2                      the update was cancelled
//   3|percent|seconds      download progress (0..100, never decreasing) and the remaining time
//   4|code|version|folder  the outcome: code 0 installed (version and the folder it went to),
//                          1 download failed, 2 signature check failed, 3 installing failed
//
// One message at a time: the reader consumes a message by zeroing the segment, and the tool writes
// the next one only after that (progress may be skipped while the reader is behind).
//
// The segment is per user twice over: its key carries the user id, and a reader attaches only when
// the key files, the segment and its lock semaphore all belong to the user and give nobody else
// access (checkOwnership).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace UpdateToolProtocol {

// The size the tool creates its segment with.
inline constexpr qsizetype kSegmentSize = 4096;
// A reader refuses segments larger than this without reading them.
inline constexpr qsizetype kMaxSegmentSize = 64 * 1024;
// Texts longer than this are refused as oversized.
inline constexpr int kMaxMessageChars = 1024;

// The environment variable through which Lumio hands the segment key of its UpdateIni to the tool
// (the command line is fixed).
inline constexpr const char* kKeyEnvironmentVariable = "LUMIO_UPDATE_RESULT_KEY";
inline constexpr const char* kDefaultResultKey = "FotrelApCheckResult";

enum MessageKind { KindNone = 0, KindCheckResult = 1, KindCancel = 2, KindProgress = 3, KindResult = 4 };

// b of the check result.
enum CheckOutcome { CheckContinue = 0, CheckNothingToDo = 1, CheckNoAnswer = 2 };
// code of the outcome message.
enum ResultCode { ResultInstalled = 0, ResultDownloadFailed = 1, ResultSignatureFailed = 2, ResultInstallFailed = 3 };

// The serialised text, zero-padded to `segmentSize`; empty when it does not fit.
QByteArray encodeSegment(const QString& text, qsizetype segmentSize = kSegmentSize);

enum DecodeStatus { DecodeEmpty, DecodeOk, DecodeMalformed, DecodeOversized };
// Reads the text at the start of a segment of `size` bytes. An all-zero segment, and a null or empty
// string, read as DecodeEmpty; a byte count that is odd or runs past the end is malformed; a text
// longer than kMaxMessageChars, or a segment beyond kMaxSegmentSize, is oversized.
DecodeStatus decodeSegment(const char* data, qsizetype size, QString* text);

// One message, checked against its format.
struct Message {
    int kind = KindNone;     // the first field as a number (0 when it is none)
    QStringList fields;
    bool valid = false;      // the fields have the count and the values the kind asks for
    QString problem;         // why not, for the log
    int a = 0, b = 0;        // check result
    int percent = 0;         // progress
    qint64 remainSeconds = 0;
    int resultCode = -1;     // outcome
    QString version;
    QString folder;
};
Message parseMessage(const QString& text);

// The texts the tool writes.
QString checkResultText(int a, int b);
QString cancelText();
QString progressText(int percent, qint64 remainSeconds);
QString resultText(int code, const QString& version, const QString& folder);

// The key both programs use for `baseKey`: the base key with the user id appended.
QString userKey(const QString& baseKey);

// Whether the segment of `key` (as QSharedMemory::setKey takes it) and its lock semaphore are safe
// to use: their key files are plain files of this user, and the segment and semaphore, where they
// exist, belong to this user with no access for group or others. `exists` tells whether the segment
// exists now, `segmentSize` its size. False with `problem` set otherwise.
bool checkOwnership(const QString& key, bool* exists, qsizetype* segmentSize, QString* problem);

enum class SegmentRead {
    Read,   // `bytes` holds the segment as it was; it is zeroed now (consumed)
    Absent, // there is no segment (or no lock for it) under the key
    Busy,   // its lock stayed held through the whole wait: try again later
    Failed, // it could not be read (`problem` says why)
};
// Reads the segment of `key` and zeroes it, under its lock. The lock (the System V semaphore Qt
// keys beside the segment, taken and given back as QSharedMemory does) is waited for at most
// `lockWaitMs`: a process that holds it for ever must not hold up the caller, the GUI thread
// included. Unlike QSharedMemory's attach, lock and detach, nothing here waits without a bound.
// Call after checkOwnership said the segment is private; at most kMaxSegmentSize bytes are read.
SegmentRead readAndClearSegment(const QString& key, int lockWaitMs, QByteArray* bytes, QString* problem);

// `text` for a log line: control characters escaped, cut to a readable length.
QString forLog(const QString& text);

} // namespace UpdateToolProtocol
