/*
 * Implements both sides of the update tool's segment protocol. encodeSegment and decodeSegment
 * convert between a QString and the zero-padded QDataStream bytes of a segment, parseMessage
 * checks the "|"-separated fields, and the *Text functions build them. For System V access,
 * keyFiles finds the files Qt derives its keys from. checkOwnership proves those files, the
 * segment and its semaphore belong to this user alone, and only then should readAndClearSegment
 * take the semaphore with a bounded wait, copy the segment and zero it. forLog makes any text safe
 * for one log line.
 */
#include "Util/UpdateToolProtocol.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSharedMemory>

#include <cerrno>
#include <cstring>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateToolProtocol {

namespace {

// QDataStream's byte count for a null QString; decodeSegment reads it as an empty message.
constexpr quint32 kNullString = 0xFFFFFFFFu;
// Ten days, 864000 seconds; a progress message announcing more is refused.
constexpr qint64 kMaxRemainSeconds = 10LL * 24 * 3600;

// QDataStream's default byte order is big-endian; the caller has already checked that four bytes
// are there.
quint32 readBigEndian32(const char* data) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Fails on an empty field, non-digit text or a value outside [min, max], leaving *value untouched:
// "101" with max 100 fails, "100" passes.
bool toNumber(const QString& field, qint64 min, qint64 max, qint64* value) {
    bool ok = false;
    const qint64 n = field.toLongLong(&ok, 10);
    if (!ok || n < min || n > max)
        return false;
    *value = n;
    return true;
}

// One to four dot-separated groups of 1 to 5 digits: "6.4.2" matches, "6." and "1.2.3.4.5" do not.
bool isVersion(const QString& text) {
    static const QRegularExpression version(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,3}$"));
    return version.match(text).hasMatch();
}

// True for any Cc character such as a newline or tab; parseMessage refuses an installed folder
// containing one.
bool hasControlCharacters(const QString& text) {
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The key file Qt derives its System V key from: a plain file of this user, or none yet.
bool checkKeyFile(const QString& path, bool* present, QString* problem) {
    // lstat does not follow a link, so a symbolic link at the key path fails the S_ISREG test
    // below.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        *present = false;
        // A missing key file is not an error: `present` is false and the caller skips the IPC
        // checks for it.
        if (errno == ENOENT)
            return true;
        *problem = QStringLiteral("cannot inspect %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    *present = true;
    if (!S_ISREG(st.st_mode)) {
        *problem = QStringLiteral("%1 is not a plain file").arg(path);
        return false;
    }
    // Compared with the effective uid, the same id userKey appends to the key.
    if (st.st_uid != ::geteuid()) {
        *problem = QStringLiteral("%1 belongs to user %2").arg(path).arg(st.st_uid);
        return false;
    }
    return true;
}

// Owner and creator must both be this user, and no group or other bit may be set: mode 0600
// passes, 0640 fails reporting "mode 640".
bool permissionsPrivate(const ipc_perm& perm, QString* problem, const char* what) {
    const uid_t me = ::geteuid();
    if (perm.uid != me || perm.cuid != me) {
        *problem = QStringLiteral("the %1 belongs to user %2 (created by %3)").arg(QLatin1String(what)).arg(perm.uid).arg(perm.cuid);
        return false;
    }
    if ((perm.mode & 0077) != 0) {
        *problem = QStringLiteral("the %1 is open to others (mode %2)").arg(QLatin1String(what)).arg(perm.mode & 0777, 0, 8);
        return false;
    }
    return true;
}

} // namespace

// QDataStream writes a 4-byte count and 2 bytes per UTF-16 unit, so "2" takes 6 bytes plus 4090
// zeros for 4096. An empty result means the text did not fit.
QByteArray encodeSegment(const QString& text, qsizetype segmentSize) {
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << text;
    }
    if (bytes.size() > segmentSize)
        return {};
    bytes.append(QByteArray(segmentSize - bytes.size(), '\0'));
    return bytes;
}

DecodeStatus decodeSegment(const char* data, qsizetype size, QString* text) {
    text->clear();
    if (size > kMaxSegmentSize)
        return DecodeOversized;
    if (size <= 0)
        return DecodeEmpty;
    if (size < 4)
        return DecodeMalformed;
    const quint32 count = readBigEndian32(data);
    // Count 0 is what a segment zeroed by readAndClearSegment reads as, so a consumed segment
    // decodes as empty.
    if (count == kNullString || count == 0)
        return DecodeEmpty;
    // UTF-16 byte counts are even; in a 4096-byte segment count may be at most 4092.
    if (count % 2 != 0 || qint64(count) > size - 4)
        return DecodeMalformed;
    // count / 2 is the character count, so at most 2048 text bytes pass.
    if (count / 2 > quint32(kMaxMessageChars))
        return DecodeOversized;
    // The stream sees exactly the announced bytes, so it cannot read past them.
    const QByteArray bytes = QByteArray::fromRawData(data, 4 + qsizetype(count));
    QDataStream stream(bytes);
    QString read;
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return DecodeMalformed;
    *text = read;
    return read.isEmpty() ? DecodeEmpty : DecodeOk;
}

// The kind comes from the first field; any non-number gives KindNone and "unknown message". Only a
// case that passes every check sets valid, and problem names the first check that failed.
Message parseMessage(const QString& text) {
    Message m;
    m.fields = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    bool ok = false;
    // split always yields at least one field, and an empty first field fails toInt.
    m.kind = m.fields.value(0).toInt(&ok, 10);
    if (!ok)
        m.kind = KindNone;
    qint64 n = 0;
    switch (m.kind) {
    case KindCheckResult:
        if (m.fields.size() != 3) {
            m.problem = QStringLiteral("a check result has three fields");
            break;
        }
        if (!toNumber(m.fields[1], 0, 1, &n)) {
            m.problem = QStringLiteral("a check result's first value is 0 or 1");
            break;
        }
        m.a = int(n);
        if (!toNumber(m.fields[2], 0, 2, &n)) {
            m.problem = QStringLiteral("a check result's second value is 0, 1 or 2");
            break;
        }
        m.b = int(n);
        m.valid = true;
        break;
    // A cancel ignores whatever follows "2".
    case KindCancel:
        m.valid = true; // further fields carry nothing
        break;
    case KindProgress:
        if (m.fields.size() != 3 || !toNumber(m.fields[1], 0, 100, &n)) {
            m.problem = QStringLiteral("progress is 3|percent|seconds with a percent of 0 to 100");
            break;
        }
        m.percent = int(n);
        if (!toNumber(m.fields[2], 0, kMaxRemainSeconds, &m.remainSeconds)) {
            m.problem = QStringLiteral("the remaining time is not a number of seconds");
            break;
        }
        m.valid = true;
        break;
    case KindResult:
        // The code range is bounded by the ResultCode enum, 0 to 3.
        if (m.fields.size() != 4 || !toNumber(m.fields[1], ResultInstalled, ResultInstallFailed, &n)) {
            m.problem = QStringLiteral("an outcome is 4|code|version|folder with a code of 0 to 3");
            break;
        }
        m.resultCode = int(n);
        m.version = m.fields[2];
        m.folder = m.fields[3];
        // An empty version is allowed for the failure codes; a non-empty one must still look like
        // a version.
        if (!m.version.isEmpty() && !isVersion(m.version)) {
            m.problem = QStringLiteral("the version is not a version number");
            break;
        }
        // "4|0|6.4|/opt/x" is valid; "4|0||/opt/x" and "4|0|6.4|x" are refused.
        if (m.resultCode == ResultInstalled &&
            (m.version.isEmpty() || !QDir::isAbsolutePath(m.folder) || hasControlCharacters(m.folder))) {
            m.problem = QStringLiteral("an installed outcome names its version and an absolute folder");
            break;
        }
        m.valid = true;
        break;
    default:
        m.problem = QStringLiteral("unknown message");
        break;
    }
    return m;
}

// The builders check nothing; out-of-range arguments produce texts that parseMessage refuses.
QString checkResultText(int a, int b) { return QStringLiteral("1|%1|%2").arg(a).arg(b); }
QString cancelText() { return QStringLiteral("2"); }
QString progressText(int percent, qint64 remainSeconds) { return QStringLiteral("3|%1|%2").arg(percent).arg(remainSeconds); }
QString resultText(int code, const QString& version, const QString& folder) {
    // The two-argument arg replaces both markers in one pass, so a "%1" inside the version is not
    // substituted again.
    return QStringLiteral("4|%1|%2|%3").arg(code).arg(version, folder);
}

// With euid 1000, "FotrelApCheckResult" becomes "FotrelApCheckResult.1000".
QString userKey(const QString& baseKey) { return baseKey + QLatin1Char('.') + QString::number(::geteuid()); }

namespace {
// The files Qt (System V form, as Debian's Qt 6.4 is built) keys a segment by, with ftok(<file>,
// 'Q'), and its lock semaphore by.
bool keyFiles(const QString& key, QString* shmFile, QString* semFile, QString* problem) {
    // The probe only yields Qt's native key (the key file path); it is never created or attached.
    QSharedMemory probe;
    probe.setKey(key);
    *shmFile = probe.nativeKey();
    static const QString shmPrefix = QStringLiteral("qipc_sharedmemory_");
    const QFileInfo info(*shmFile);
    // Any other native key format stops here rather than keying the wrong objects.
    if (!info.fileName().startsWith(shmPrefix)) {
        *problem = QStringLiteral("unexpected native key %1").arg(*shmFile);
        return false;
    }
    *semFile = info.path() + QStringLiteral("/qipc_systemsem_") + info.fileName().mid(shmPrefix.size());
    return true;
}
} // namespace

SegmentRead readAndClearSegment(const QString& key, int lockWaitMs, QByteArray* bytes, QString* problem) {
    bytes->clear();
    QString shmFile, semFile;
    if (!keyFiles(key, &shmFile, &semFile, problem))
        return SegmentRead::Failed;
    const key_t shmKey = ::ftok(QFile::encodeName(shmFile).constData(), 'Q');
    const key_t semKey = ::ftok(QFile::encodeName(semFile).constData(), 'Q');
    const int shmId = shmKey == -1 ? -1 : ::shmget(shmKey, 0, 0);
    const int semId = semKey == -1 ? -1 : ::semget(semKey, 1, 0);
    // Either object missing means Absent, with `problem` left unset.
    if (shmId == -1 || semId == -1)
        return SegmentRead::Absent;
    shmid_ds ds{};
    if (::shmctl(shmId, IPC_STAT, &ds) != 0) {
        *problem =
            QStringLiteral("the segment cannot be inspected: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return SegmentRead::Failed;
    }
    // The size is checked from IPC_STAT before attaching, so no more than kMaxSegmentSize bytes
    // are ever copied.
    if (qsizetype(ds.shm_segsz) > kMaxSegmentSize) {
        *problem = QStringLiteral("the segment is oversized (%1 bytes)").arg(qsizetype(ds.shm_segsz));
        return SegmentRead::Failed;
    }
    // As QSystemSemaphore takes it: one down, undone by the kernel should this process die holding it.
    sembuf take{0, -1, SEM_UNDO};
    // For example 2500 ms becomes {2 s, 500000000 ns}.
    timespec wait{lockWaitMs / 1000, long(lockWaitMs % 1000) * 1000000L};
    if (::semtimedop(semId, &take, 1, &wait) != 0) {
        // EAGAIN is the timeout expiring; an interrupted wait is reported as Busy too.
        if (errno == EAGAIN || errno == EINTR)
            return SegmentRead::Busy;
        *problem = QStringLiteral("the lock cannot be taken: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return SegmentRead::Failed;
    }
    // Attached only while the lock is held, so the tool cannot write between the copy and the
    // zeroing.
    void* data = ::shmat(shmId, nullptr, 0);
    SegmentRead result = SegmentRead::Read;
    if (data == reinterpret_cast<void*>(-1)) {
        *problem =
            QStringLiteral("the segment cannot be attached: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        result = SegmentRead::Failed;
    } else {
        *bytes = QByteArray(static_cast<const char*>(data), qsizetype(ds.shm_segsz));
        // Consumed, whatever it held: the tool may write the next message.
        std::memset(data, 0, size_t(ds.shm_segsz));
        ::shmdt(data);
    }
    // Once taken, the lock is given back on every path, attach failure included.
    sembuf give{0, 1, SEM_UNDO};
    ::semop(semId, &give, 1);
    return result;
}

bool checkOwnership(const QString& key, bool* exists, qsizetype* segmentSize, QString* problem) {
    *exists = false;
    *segmentSize = 0;
    // Qt (System V form, as Debian's Qt 6.4 is built) keys the segment by ftok(<file>, 'Q') of a key
    // file in the temporary folder, and its lock semaphore by a second file beside it.
    QString shmFile, semFile;
    if (!keyFiles(key, &shmFile, &semFile, problem))
        return false;

    bool shmPresent = false, semPresent = false;
    // If the segment's key file fails, the semaphore's file is not checked and `problem` describes
    // the first failure.
    if (!checkKeyFile(shmFile, &shmPresent, problem) || !checkKeyFile(semFile, &semPresent, problem))
        return false;

    if (shmPresent) {
        const key_t unixKey = ::ftok(QFile::encodeName(shmFile).constData(), 'Q');
        const int id = unixKey == -1 ? -1 : ::shmget(unixKey, 0, 0);
        // ENOENT here means a key file with no segment: it does not exist, and that is no error.
        if (id == -1) {
            if (errno != ENOENT) {
                *problem = QStringLiteral("the segment cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
        } else {
            shmid_ds ds {};
            if (::shmctl(id, IPC_STAT, &ds) != 0) {
                *problem = QStringLiteral("the segment cannot be inspected: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            if (!permissionsPrivate(ds.shm_perm, problem, "segment"))
                return false;
            *exists = true;
            *segmentSize = qsizetype(ds.shm_segsz);
        }
    }
    if (semPresent) {
        const key_t unixKey = ::ftok(QFile::encodeName(semFile).constData(), 'Q');
        // nsems 0 only opens an existing set; a missing one gives ENOENT and is accepted below.
        const int id = unixKey == -1 ? -1 : ::semget(unixKey, 0, 0);
        if (id == -1) {
            if (errno != ENOENT) {
                *problem = QStringLiteral("the lock cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
        } else {
            semid_ds ds {};
            if (::semctl(id, 0, IPC_STAT, &ds) != 0) {
                *problem = QStringLiteral("the lock cannot be inspected: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            if (!permissionsPrivate(ds.sem_perm, problem, "lock"))
                return false;
        }
    }
    return true;
}

// Escapes control characters and the Unicode line and paragraph separators as \x plus hex (newline
// becomes "\x0a", U+2028 "\x2028"). It keeps the first 200 characters and notes the full length
// when more were cut.
QString forLog(const QString& text) {
    QString out;
    const int limit = 200;
    for (QChar c : text.left(limit)) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (text.size() > limit)
        out += QStringLiteral("...(%1 characters)").arg(text.size());
    return out;
}

} // namespace UpdateToolProtocol
