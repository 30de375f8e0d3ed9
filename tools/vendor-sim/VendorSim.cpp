#include "VendorSim.h"

#include "FirmwarePackage.h"
#include "Multipart.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vendorsim {
namespace {

// The fields of one download record, in the order the service sends them.
const QStringList& detailFields() {
    // applyConfig refuses offer keys outside this list, apart from file, fault and raw.
    // answerDownloadInfo writes every one of these into each record.
    static const QStringList fields = {"version",  "os",        "description",   "download_global", "download_ftp",
                                       "zip_name", "url",       "show_download", "show_date",       "p_id",
                                       "p_name",   "p_model",   "p_category",    "p_category_s",    "country",
                                       "type_os",  "show_beta", "teach_url"};
    return fields;
}

// Runs on the raw file text before JSON parsing, so a placeholder anywhere in the offers, even
// inside a string, becomes the build's version. Both macros must be string literals defined at
// compile time.
QString expandPlaceholders(QString text) {
    text.replace(QStringLiteral("${APP_VERSION}"), QStringLiteral(LUMIO_APP_VERSION));
    text.replace(QStringLiteral("${NEXT_APP_VERSION}"), QStringLiteral(LUMIO_NEXT_APP_VERSION));
    return text;
}

// A JSON scalar as the service's text ("5" for 5, "" for null).
QString scalarText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    // Arrays, objects and null give an empty string, which is why applyConfig refuses an offer
    // whose p_id is one of these.
    return QString();
}

// Deterministic content for a package that names only its size.
QByteArray generatedContent(const QString& name, qint64 size) {
    // Starts with a readable header naming the file, then fills the rest by a formula of the byte
    // index only. The same name and size therefore always give the same bytes, and a size below
    // the header's length cuts the header itself.
    QByteArray data = "Lumio vendor-sim demo package " + name.toUtf8() + "\n";
    data.reserve(size);
    for (qint64 i = data.size(); i < size; ++i)
        data.append(static_cast<char>((i * 131 + (i >> 8)) & 0xff));
    data.truncate(size);
    return data;
}

QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name) {
    // Returns the first header whose name matches case-insensitively, or an empty array when none
    // does.
    const auto headers = request.headers();
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Used only for the stderr line and the log entry; any method not listed is logged as OTHER.
QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

// The endpoints a fault can be set for.
const QStringList& faultEndpoints() {
    // The six list endpoints plus download_info, files and notes. "all" is the base layer that
    // faultFor puts under every endpoint's own fault.
    static const QStringList endpoints =
        QStringList{"country",       "p_category",    "p_category_s", "os",    "product",
                    "show_download", "download_info", "files",        "notes", "all"};
    return endpoints;
}

// A whole number from lo to hi, as JSON writes it.
bool wholeNumber(const QJsonValue& value, qint64 lo, qint64 hi) {
    // JSON numbers are doubles, so 5.0 passes while 5.5, "5" or true fail; both bounds are
    // inclusive.
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    return d == std::floor(d) && d >= double(lo) && d <= double(hi);
}

// A fault object of the offers file. A misspelt key or a value of the wrong kind would leave the
// fault silently unset, and a test built on it would test nothing: both are refused.
bool checkFaultKeys(const QJsonObject& spec, const QString& where, const QStringList& extraKeys, bool fileFault,
                    QString* error) {
    // extraKeys lets a files entry add its content keys. Offer faults are checked with fileFault
    // false, so they cannot carry stall_after or truncate_after.
    QStringList known = {"delay_ms", "status", "malformed", "object", "huge"};
    if (fileFault)
        known << "stall_after"
              << "truncate_after";
    known << extraKeys;
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue& value = it.value();
        bool ok = true;
        // The first unknown key or bad value stops the check with *error set. Keys are compared
        // case-sensitively.
        if (!known.contains(key)) {
            *error =
                QStringLiteral("%1: unknown key \"%2\" (known: %3)").arg(where, key, known.join(QStringLiteral(", ")));
            return false;
        }
        // The ranges match addFaultSpec's: a delay up to one hour, a status from 100 to 599, and
        // huge from 1 byte to 1 GiB.
        if (key == QLatin1String("delay_ms"))
            ok = wholeNumber(value, 0, 3600 * 1000);
        else if (key == QLatin1String("status"))
            ok = wholeNumber(value, 100, 599);
        else if (key == QLatin1String("malformed") || key == QLatin1String("object"))
            ok = value.isBool();
        else if (key == QLatin1String("huge"))
            ok = wholeNumber(value, 1, 1024LL * 1024 * 1024);
        else if (key == QLatin1String("stall_after") || key == QLatin1String("truncate_after"))
            ok = wholeNumber(value, 0, std::numeric_limits<qint32>::max());
        if (!ok) {
            *error = QStringLiteral("%1: \"%2\" has a value of the wrong kind").arg(where, key);
            return false;
        }
    }
    return true;
}

} // namespace

// This is also the order handleRequest tries query parameters in, so a query that names two lists
// gets the one listed first here.
const QStringList& listNames() {
    static const QStringList names = {"country", "p_category", "p_category_s", "os", "product", "show_download"};
    return names;
}

// Sets only the keys present and leaves the rest as they were, so repeated calls layer specs.
// Nothing is range-checked here; each caller in this file has already run checkFaultKeys on the
// spec.
void Fault::mergeFrom(const QJsonObject& spec) {
    if (spec.contains("delay_ms"))
        delayMs = spec.value("delay_ms").toInt();
    if (spec.contains("status"))
        status = spec.value("status").toInt();
    if (spec.contains("malformed"))
        malformed = spec.value("malformed").toBool();
    if (spec.contains("object"))
        object = spec.value("object").toBool();
    if (spec.contains("stall_after"))
        stallAfter = static_cast<qint64>(spec.value("stall_after").toDouble(-1));
    if (spec.contains("truncate_after"))
        truncateAfter = static_cast<qint64>(spec.value("truncate_after").toDouble(-1));
    if (spec.contains("huge"))
        hugeBytes = static_cast<qint64>(spec.value("huge").toDouble(0));
}

// Delays and huge sizes take the larger value, and the flags are on if either side has them.
// status, stallAfter and truncateAfter come from `from` only when it sets them (status above 0,
// the others 0 or above). Example: into {delay 200, status 503} and from {delay 50, status 0} give
// delay 200, status 503.
static void mergeFault(Fault& into, const Fault& from) {
    into.delayMs = std::max(into.delayMs, from.delayMs);
    if (from.status > 0)
        into.status = from.status;
    into.malformed = into.malformed || from.malformed;
    into.object = into.object || from.object;
    if (from.stallAfter >= 0)
        into.stallAfter = from.stallAfter;
    if (from.truncateAfter >= 0)
        into.truncateAfter = from.truncateAfter;
    into.hugeBytes = std::max(into.hugeBytes, from.hugeBytes);
}

VendorSim::VendorSim() = default;

// Reads the offers compiled in as a Qt resource. baseDir is empty, so relative file paths in it
// resolve against the working directory.
bool VendorSim::loadDemo(QString* error) {
    QFile file(QStringLiteral(":/vendor-sim/demo-offers.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the built-in demo offers are missing");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(expandPlaceholders(QString::fromUtf8(file.readAll())).toUtf8(), &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("the built-in demo offers are not valid: ") + parseError.errorString();
        return false;
    }
    return applyConfig(document.object(), QString(), error);
}

// Relative "path" entries in this file resolve against the file's own folder.
bool VendorSim::loadOffersFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the offers file %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(expandPlaceholders(QString::fromUtf8(file.readAll())).toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("the offers file %1 is not a JSON object: %2 (offset %3)")
                     .arg(path, parseError.errorString())
                     .arg(parseError.offset);
        return false;
    }
    return applyConfig(document.object(), QFileInfo(path).absolutePath(), error);
}

// Sections are checked and applied one at a time, so a refusal late in the config can leave lists
// or files already applied. offers replace m_offers whole, and only after every offer has passed.
// Calls may be repeated: lists and files replace by name, and faults layer onto those already
// there.
bool VendorSim::applyConfig(const QJsonObject& root, const QString& baseDir, QString* error) {
    static const QStringList knownSections = {"lists", "offers", "files", "faults"};
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!knownSections.contains(it.key())) {
            *error = QStringLiteral("unknown section \"%1\"").arg(it.key());
            return false;
        }
    }

    // offers is checked on its own below because it must be an array.
    for (const char* section : {"lists", "files", "faults"}) {
        if (root.contains(QLatin1String(section)) && !root.value(QLatin1String(section)).isObject()) {
            *error = QStringLiteral("%1 must be an object").arg(QLatin1String(section));
            return false;
        }
    }

    const QJsonObject lists = root.value("lists").toObject();
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        if (!listNames().contains(it.key()) || !it.value().isArray()) {
            *error = QStringLiteral("lists: \"%1\" is not a known list with an array").arg(it.key());
            return false;
        }
        // A later config replaces a list of the same name.
        m_lists.insert(it.key(), it.value().toArray());
    }

    if (root.contains("offers")) {
        if (!root.value("offers").isArray()) {
            *error = QStringLiteral("offers must be an array");
            return false;
        }
        const QJsonArray offers = root.value("offers").toArray();
        for (qsizetype i = 0; i < offers.size(); ++i) {
            const QJsonValue& offer = offers.at(i);
            // p_id must give non-empty text through scalarText, so a number counts, but null or an
            // empty string does not.
            if (!offer.isObject() || scalarText(offer.toObject().value("p_id")).isEmpty()) {
                *error = QStringLiteral("every offer must be an object with a p_id");
                return false;
            }
            const QString where = QStringLiteral("offers[%1]").arg(i);
            const QJsonObject fields = offer.toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                if (!detailFields().contains(it.key()) && it.key() != QLatin1String("file") &&
                    it.key() != QLatin1String("fault") && it.key() != QLatin1String("raw")) {
                    *error = QStringLiteral("%1: unknown key \"%2\"").arg(where, it.key());
                    return false;
                }
            }
            const QJsonObject raw = fields.value("raw").toObject();
            if (fields.contains("raw") && !fields.value("raw").isObject()) {
                *error = QStringLiteral("%1.raw must be an object").arg(where);
                return false;
            }
            // raw keys must be detail fields; their values are sent unchanged, whatever their JSON
            // type.
            for (auto it = raw.begin(); it != raw.end(); ++it) {
                if (!detailFields().contains(it.key())) {
                    *error = QStringLiteral("%1.raw: unknown key \"%2\"").arg(where, it.key());
                    return false;
                }
            }
            if (fields.contains("fault")) {
                if (!fields.value("fault").isObject()) {
                    *error = QStringLiteral("%1.fault must be an object").arg(where);
                    return false;
                }
                if (!checkFaultKeys(fields.value("fault").toObject(), where + QStringLiteral(".fault"), {}, false,
                                    error))
                    return false;
            }
        }
        m_offers = offers;
    }

    const QJsonObject files = root.value("files").toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString where = QStringLiteral("files.%1").arg(it.key());
        if (!it.value().isObject()) {
            *error = where + QStringLiteral(" must be an object");
            return false;
        }
        const QJsonObject spec = it.value().toObject();
        // File faults may use stall_after and truncate_after, and the five content keys pass the
        // key check here. Their values are checked below.
        if (!checkFaultKeys(spec, where, {"path", "text", "size", "package", "app_package"}, true, error))
            return false;
        // More than one content key is refused. An entry with none falls through to the error at
        // the end of the chain below.
        if (int(spec.contains("path")) + int(spec.contains("text")) + int(spec.contains("size")) +
                int(spec.contains("package")) + int(spec.contains("app_package")) >
            1) {
            *error = where + QStringLiteral(": give one of path, text or size, or one package or app_package");
            return false;
        }
        if (spec.contains("size") && !wholeNumber(spec.value("size"), 0, 256 * 1024 * 1024)) {
            *error = where + QStringLiteral(": size must be a whole number of bytes up to 256 MB");
            return false;
        }
        ServedFile served;
        if (spec.contains("path")) {
            QString path = spec.value("path").toString();
            // Absolute paths are used as given, and a relative one resolves against the offers
            // file's folder.
            if (QFileInfo(path).isRelative() && !baseDir.isEmpty())
                path = QDir(baseDir).filePath(path);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("files: cannot read %1: %2").arg(path, file.errorString());
                return false;
            }
            served.data = file.readAll();
        } else if (spec.contains("text")) {
            served.data = spec.value("text").toString().toUtf8();
        } else if (spec.contains("package")) {
            // A signed firmware package, built now from the installer template and the development key.
            PackageSpec package;
            package.rigctl = QCoreApplication::applicationDirPath() + QStringLiteral("/lumio-rigctl");
            // On failure, fromJson or buildPackage has set *error, which is then prefixed with the
            // file's name.
            if (!package.fromJson(spec.value("package").toObject(), error) ||
                !buildPackage(package, &served.data, error)) {
                *error = QStringLiteral("files: \"%1\": %2").arg(it.key(), *error);
                return false;
            }
        } else if (spec.contains("app_package")) {
            // A signed application package for the update tool, built now with the development key.
            AppPackageSpec package;
            if (!package.fromJson(spec.value("app_package").toObject(), error) ||
                !buildAppPackage(package, &served.data, error)) {
                *error = QStringLiteral("files: \"%1\": %2").arg(it.key(), *error);
                return false;
            }
        } else if (spec.contains("size")) {
            // size was checked above as a whole number up to 256 MB, so the cast is exact.
            served.data = generatedContent(it.key(), static_cast<qint64>(spec.value("size").toDouble()));
        } else {
            *error =
                QStringLiteral("files: \"%1\" needs a path, a text, a package, an app_package or a size").arg(it.key());
            return false;
        }
        // Only the fault keys of spec take effect; mergeFrom ignores the content keys.
        served.fault.mergeFrom(spec);
        // A later entry of the same name replaces the earlier one, its fault included.
        m_files.insert(it.key(), served);
    }

    const QJsonObject faults = root.value("faults").toObject();
    // Every fault entry is checked before any is merged, so a refused faults section leaves
    // m_faults as it was.
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        const QString where = QStringLiteral("faults.%1").arg(it.key());
        if (!faultEndpoints().contains(it.key())) {
            *error = QStringLiteral("faults: unknown endpoint \"%1\" (known: %2)")
                         .arg(it.key(), faultEndpoints().join(QStringLiteral(", ")));
            return false;
        }
        if (!it.value().isObject()) {
            *error = where + QStringLiteral(" must be an object");
            return false;
        }
        if (!checkFaultKeys(it.value().toObject(), where, {}, true, error))
            return false;
    }
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        // Merged into any fault the endpoint already has, from an earlier config or a fault spec,
        // rather than replacing it.
        Fault& fault = m_faults[it.key()];
        fault.mergeFrom(it.value().toObject());
    }
    return true;
}

// Adds each file directly inside dir, without going into subfolders, served under its file name.
// An existing entry of that name keeps its fault and only takes the new data.
bool VendorSim::addFilesDir(const QString& dir, QString* error) {
    const QDir folder(dir);
    if (!folder.exists()) {
        *error = QStringLiteral("no folder %1").arg(dir);
        return false;
    }
    const QFileInfoList entries = folder.entryInfoList(QDir::Files);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(entry.absoluteFilePath());
            return false;
        }
        m_files[entry.fileName()].data = file.readAll();
    }
    return true;
}

// Reads one ENDPOINT:KIND[=VALUE] and adds it to the endpoint's current fault. Example:
// "files:stall=1024" sets stallAfter 1024 for files, "all:delay=500" delays every endpoint by 500
// ms, and "os:malformed" takes no value.
bool VendorSim::addFaultSpec(const QString& spec, QString* error) {
    const qsizetype colon = spec.indexOf(QLatin1Char(':'));
    // A colon at 0 means an empty endpoint and -1 means no colon; both are refused.
    if (colon <= 0) {
        *error = QStringLiteral("--fault needs ENDPOINT:KIND[=VALUE], got \"%1\"").arg(spec);
        return false;
    }
    const QString endpoint = spec.left(colon);
    const QString kindValue = spec.mid(colon + 1);
    const QString kind = kindValue.section(QLatin1Char('='), 0, 0);
    // Everything after the first "=", so a value keeps any later "=". It is empty when there is no
    // "=".
    const QString value = kindValue.section(QLatin1Char('='), 1);
    if (!faultEndpoints().contains(endpoint)) {
        *error = QStringLiteral("unknown fault endpoint \"%1\"").arg(endpoint);
        return false;
    }
    // Checked in full before anything is set, so a refused spec changes nothing.
    bool ok = true;
    Fault fault = m_faults.value(endpoint);
    // malformed and object are flags, and they refuse any "=", even one with nothing after it.
    const bool hasValue = kindValue.contains(QLatin1Char('='));
    if (kind == QLatin1String("delay")) {
        fault.delayMs = value.toInt(&ok);
        ok = ok && fault.delayMs >= 0 && fault.delayMs <= 3600 * 1000;
    } else if (kind == QLatin1String("status")) {
        fault.status = value.toInt(&ok);
        ok = ok && fault.status >= 100 && fault.status <= 599;
    } else if (kind == QLatin1String("malformed")) {
        fault.malformed = true;
        ok = !hasValue;
    } else if (kind == QLatin1String("object")) {
        fault.object = true;
        ok = !hasValue;
    } else if (kind == QLatin1String("stall")) {
        // stall and truncate without a value mean 0: the headers go out but none of the body.
        fault.stallAfter = value.isEmpty() ? 0 : value.toLongLong(&ok);
        ok = ok && fault.stallAfter >= 0;
    } else if (kind == QLatin1String("huge")) {
        fault.hugeBytes = value.toLongLong(&ok);
        ok = ok && fault.hugeBytes > 0 && fault.hugeBytes <= 1024LL * 1024 * 1024;
    } else if (kind == QLatin1String("truncate")) {
        fault.truncateAfter = value.isEmpty() ? 0 : value.toLongLong(&ok);
        ok = ok && fault.truncateAfter >= 0;
    } else {
        ok = false;
    }
    if (ok)
        m_faults.insert(endpoint, fault);
    if (!ok) {
        *error = QStringLiteral("cannot read the fault \"%1\"").arg(spec);
        return false;
    }
    return true;
}

// Opened for append, so entries from earlier runs stay. On failure m_log is reset, and logRequest
// then writes only to stderr.
bool VendorSim::openLog(const QString& path, QString* error) {
    m_log = std::make_unique<QFile>(path);
    if (!m_log->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *error = QStringLiteral("cannot write the log %1: %2").arg(path, m_log->errorString());
        m_log.reset();
        return false;
    }
    return true;
}

// Listens only on the loopback interface. Port 0 lets the system choose, and the port in use is
// kept for baseUrl.
quint16 VendorSim::start(quint16 port) {
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

// The download links in records are built from this, so they point back at this server.
QString VendorSim::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

// Puts the endpoint's own fault over the "all" fault with mergeFault. Either may be absent, in
// which case a default Fault stands in its place.
Fault VendorSim::faultFor(const QString& endpoint) const {
    Fault fault = m_faults.value(QStringLiteral("all"));
    mergeFault(fault, m_faults.value(endpoint));
    return fault;
}

// Always writes one stderr line per request. With a log open, it also writes one compact JSON
// line: method, path, decoded query, form fields, Content-Type, Range, body and time. Each line is
// flushed at once so a test can read it while the server runs, and a key repeated in the query or
// form keeps its last value.
void VendorSim::logRequest(const QHttpServerRequest& request, const QList<QPair<QString, QString>>& form) {
    const QUrl url = request.url();
    std::fprintf(stderr, "%s %s\n", qPrintable(methodName(request.method())),
                 qPrintable(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
    if (!m_log)
        return;
    QJsonObject query;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& [key, value] : items)
        query.insert(key, value);
    QJsonObject formObject;
    for (const auto& [key, value] : form)
        formObject.insert(key, value);
    QJsonObject entry;
    entry.insert("method", methodName(request.method()));
    entry.insert("path", url.path());
    entry.insert("query", query);
    entry.insert("form", formObject);
    entry.insert("content_type", QString::fromUtf8(headerValue(request, "Content-Type")));
    entry.insert("range", QString::fromUtf8(headerValue(request, "Range")));
    entry.insert("body", QString::fromUtf8(request.body()));
    entry.insert("time_ms", QDateTime::currentMSecsSinceEpoch());
    m_log->write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + "\n");
    m_log->flush();
}

// The plain-text answer for every error and every control reply; a newline is appended to the
// text.
VendorSim::Answer VendorSim::statusAnswer(int status, const QByteArray& text) {
    Answer answer;
    answer.status = status;
    answer.contentType = "text/plain; charset=utf-8";
    answer.body = text + "\n";
    return answer;
}

// A fault status replaces the payload entirely. Otherwise object wraps the value as
// {"code":0,"data":...}, and malformed cuts the written text in half. huge, which malformed
// overrides, swaps the body for a very long array.
VendorSim::Answer VendorSim::jsonAnswer(const QJsonValue& value, const Fault& fault) {
    if (fault.status > 0)
        return statusAnswer(fault.status, "simulated failure");
    QJsonValue payload = value;
    if (fault.object)
        payload = QJsonObject{{"code", 0}, {"data", value}};
    QByteArray text = payload.isArray() ? QJsonDocument(payload.toArray()).toJson(QJsonDocument::Compact)
                                        : QJsonDocument(payload.toObject()).toJson(QJsonDocument::Compact);
    // Example: a 40-byte document keeps its first 20 bytes, and a 1-byte one keeps its single
    // byte, so the body is never empty.
    if (fault.malformed)
        text = text.left(std::max<qsizetype>(1, text.size() / 2)); // cut inside the document
    Answer answer;
    // The first record is written alone with its brackets stripped, or {} when there are no
    // records, and copies are appended until the size reaches hugeBytes. Example: hugeBytes 10 and
    // a 7-byte record give "[", two records and "]", 17 bytes in all. The body goes out without a
    // Content-Length and ends when the connection closes.
    if (fault.hugeBytes > 0 && !fault.malformed) {
        // Still a well-formed array of the records asked for, only far too long: what a client
        // that reads answers whole would take in full.
        const QByteArray record =
            payload.isArray() && !payload.toArray().isEmpty()
                ? QJsonDocument(QJsonArray{payload.toArray().first()}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
                : QByteArray("{}");
        QByteArray huge;
        huge.reserve(fault.hugeBytes + record.size() + 2);
        huge += '[';
        huge += record;
        while (huge.size() < fault.hugeBytes)
            huge += ',' + record;
        huge += ']';
        text = huge;
        answer.untilClose = true;
    }
    answer.contentType = "application/json; charset=utf-8";
    answer.body = text;
    return answer;
}

// A list named in the query but not configured is answered from the map's default value.
VendorSim::Answer VendorSim::answerList(const QString& list, Fault fault) const {
    return jsonAnswer(m_lists.value(list), fault);
}

// Answers only when the form's velmira_api is "quorvel" and a p_id is given; anything else gets an
// empty array. Offers match on p_id as text, and on p_category_s only when both the form and the
// offer give one. Each matching offer's fault is merged into *fault, so the caller's delay
// includes offer delays.
VendorSim::Answer VendorSim::answerDownloadInfo(const QList<QPair<QString, QString>>& form, Fault* fault) const {
    QHash<QString, QString> fields;
    for (const auto& [key, value] : form)
        fields.insert(key, value);
    QJsonArray records;
    const QString productId = fields.value("p_id");
    const QString subCategory = fields.value("p_category_s");
    if (fields.value("velmira_api") == QLatin1String("quorvel") && !productId.isEmpty()) {
        for (const QJsonValue& value : m_offers) {
            const QJsonObject offer = value.toObject();
            if (scalarText(offer.value("p_id")) != productId)
                continue;
            const QString offerSubCategory = scalarText(offer.value("p_category_s"));
            if (!subCategory.isEmpty() && !offerSubCategory.isEmpty() && offerSubCategory != subCategory)
                continue;
            QJsonObject record;
            // Every detail field is present as a string, empty when the offer lacks it.
            for (const QString& field : detailFields())
                record.insert(field, scalarText(offer.value(field)));
            // Fields sent exactly as written, of whatever JSON type (clients must refuse wrong types).
            const QJsonObject raw = offer.value("raw").toObject();
            for (auto it = raw.begin(); it != raw.end(); ++it)
                record.insert(it.key(), it.value());
            const QString file = offer.value("file").toString();
            // An offer with a file but no download_global gets a link to /files/ on this server.
            // The name is percent-encoded, so "a b.zip" becomes "a%20b.zip", and zip_name falls
            // back to the file name.
            if (record.value("download_global").toString().isEmpty() && !file.isEmpty()) {
                record.insert("download_global",
                              baseUrl() + "/files/" + QString::fromUtf8(QUrl::toPercentEncoding(file)));
                if (record.value("zip_name").toString().isEmpty())
                    record.insert("zip_name", file);
            }
            records.append(record);
            Fault offerFault;
            offerFault.mergeFrom(offer.value("fault").toObject());
            mergeFault(*fault, offerFault);
        }
    }
    return jsonAnswer(records, *fault);
}

// An unknown name gets 404 before any fault applies. The file's own fault is then merged into
// *fault, and a status from either ends the answer. stall and truncate are passed to respond,
// which applies them to whatever body is chosen, whole or ranged.
VendorSim::Answer VendorSim::answerFile(const QString& name, const QHttpServerRequest& request, Fault* fault) const {
    const auto found = m_files.constFind(name);
    if (found == m_files.constEnd())
        return statusAnswer(404, "no such file");
    mergeFault(*fault, found->fault);
    if (fault->status > 0)
        return statusAnswer(fault->status, "simulated failure");

    const QByteArray& data = found->data;
    const qint64 size = data.size();
    Answer answer;
    answer.contentType = "application/octet-stream";
    answer.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    answer.stallAfter = fault->stallAfter;
    answer.truncateAfter = fault->truncateAfter;

    // One byte range ("bytes=a-b", "bytes=a-", "bytes=-n"); anything else is answered whole.
    const QByteArray range = headerValue(request, "Range").trimmed();
    // Worked cases for a 1000-byte file: "bytes=-100" gives 900-999, "bytes=500-" gives 500-999,
    // and "bytes=200-5000" is clamped to 200-999. "bytes=1000-" gets 416, while "bytes=5-3" or
    // "bytes=-0" are not valid and get the whole file.
    if (range.startsWith("bytes=") && !range.contains(',')) {
        const QByteArray spec = range.mid(6).trimmed();
        const qsizetype dash = spec.indexOf('-');
        bool okFirst = false, okLast = false;
        const QByteArray firstText = dash >= 0 ? spec.left(dash).trimmed() : QByteArray();
        const QByteArray lastText = dash >= 0 ? spec.mid(dash + 1).trimmed() : QByteArray();
        qint64 first = firstText.toLongLong(&okFirst);
        qint64 last = lastText.toLongLong(&okLast);
        // A range without a dash is not valid and gets the whole file.
        bool valid = dash >= 0;
        if (valid && firstText.isEmpty()) { // suffix: the last n bytes
            valid = okLast && last > 0;
            first = std::max<qint64>(0, size - last);
            last = size - 1;
        } else if (valid) {
            valid = okFirst && first >= 0 && (lastText.isEmpty() || (okLast && last >= first));
            if (lastText.isEmpty() || last >= size)
                last = size - 1;
        }
        if (valid) {
            // For an empty file every valid range lands here, a suffix range included, since first
            // is then 0 and size is 0.
            if (first >= size) {
                Answer unsatisfiable = statusAnswer(416, "range not satisfiable");
                unsatisfiable.headers.append(
                    qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)));
                return unsatisfiable;
            }
            answer.status = 206;
            answer.body = data.mid(first, last - first + 1);
            answer.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + "-" +
                                                                             QByteArray::number(last) + "/" +
                                                                             QByteArray::number(size)));
            return answer;
        }
    }
    answer.body = data;
    return answer;
}

// The first offer whose p_id and version both match as text gives the page; the name, version and
// date are HTML-escaped.
VendorSim::Answer VendorSim::answerNotes(const QString& productId, const QString& version) const {
    for (const QJsonValue& value : m_offers) {
        const QJsonObject offer = value.toObject();
        if (scalarText(offer.value("p_id")) != productId || scalarText(offer.value("version")) != version)
            continue;
        Answer answer;
        answer.contentType = "text/html; charset=utf-8";
        answer.body =
            QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1 %2</title></head>"
                           "<body><h1>%1 %2</h1><p>%3</p><p>%4</p></body></html>\n")
                .arg(scalarText(offer.value("p_name")).toHtmlEscaped(), version.toHtmlEscaped(),
                     scalarText(offer.value("show_date")).toHtmlEscaped(), scalarText(offer.value("description")))
                .toUtf8();
        return answer;
    }
    return statusAnswer(404, "no release notes for this version");
}

// The fault control path is served before logging and without any fault or delay. After that the
// order is: /files/ and /notes/ by prefix, the face-list path, any other POST as the download
// query, then other GET or HEAD as a list query. The fault chosen along the way sets the delay
// that respond waits.
bool VendorSim::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    const auto method = request.method();
    if (path == QLatin1String("/_sim/fault")) {
        respond(request, socket, controlFaults(QUrlQuery(request.url())), 0);
        return true;
    }
    QList<QPair<QString, QString>> form;
    // Only POST bodies are read as form data; without a multipart boundary the form stays empty.
    if (method == QHttpServerRequest::Method::Post)
        form = parseFormData(request.body(), boundaryOf(headerValue(request, "Content-Type")));
    logRequest(request, form);

    const bool readMethod = method == QHttpServerRequest::Method::Get || method == QHttpServerRequest::Method::Head;
    Answer answer;
    Fault fault;
    if (path.startsWith(QLatin1String("/files/"))) {
        // Files are looked up by name among those configured; the request never names a path. The
        // name is decoded whole, so a configured name holding "/" (a hostile offer) is served too.
        fault = faultFor(QStringLiteral("files"));
        // The decoded path minus its 7-character "/files/" prefix, so "/files/a%20b.zip" looks up
        // "a b.zip".
        const QString name = request.url().path(QUrl::FullyDecoded).mid(7);
        answer = readMethod ? answerFile(name, request, &fault) : statusAnswer(405, "method not allowed");
    } else if (path.startsWith(QLatin1String("/notes/"))) {
        fault = faultFor(QStringLiteral("notes"));
        // Uses the path as received: "/notes/41/1.2" splits into product "41" and version "1.2",
        // and any other number of parts gets 404.
        const QStringList parts = path.mid(7).split(QLatin1Char('/'));
        if (fault.status > 0)
            answer = statusAnswer(fault.status, "simulated failure");
        else if (readMethod && parts.size() == 2)
            answer = answerNotes(parts[0], parts[1]);
        else
            answer = statusAnswer(404, "no such page");
    } else if (path == QLatin1String("/interaction/face/facelist.json")) {
        // Always an empty JSON array, with no fault applied.
        answer = jsonAnswer(QJsonArray(), Fault());
    } else if (method == QHttpServerRequest::Method::Post) {
        // The download query; the service answers it on whatever path its endpoint has.
        fault = faultFor(QStringLiteral("download_info"));
        answer = answerDownloadInfo(form, &fault);
    } else if (readMethod) {
        const QUrlQuery query(request.url());
        QString list;
        // The first list in listNames whose parameter is "show" is answered. A query without this
        // velmira_api value, or one that names no list, gets 400.
        if (query.queryItemValue("velmira_api") == QLatin1String("quorvel_show_info")) {
            for (const QString& name : listNames())
                if (query.queryItemValue(name) == QLatin1String("show")) {
                    list = name;
                    break;
                }
        }
        if (list.isEmpty()) {
            answer = statusAnswer(400, "unknown query");
        } else {
            fault = faultFor(list);
            answer = answerList(list, fault);
        }
    } else {
        answer = statusAnswer(405, "method not allowed");
    }
    // fault stays default on routes that chose none, so those answers are not delayed.
    respond(request, socket, std::move(answer), fault.delayMs);
    return true;
}

// A failing set returns 400 at once, but the clears and any earlier sets in the same request stay
// applied. Example: "?clear=all&set=files:stall=0" leaves only a stall fault on files.
VendorSim::Answer VendorSim::controlFaults(const QUrlQuery& query) {
    // Tests change the faults of a running server: "clear=ENDPOINT" (or "all") first, then each "set=SPEC".
    for (const QString& endpoint : query.allQueryItemValues("clear", QUrl::FullyDecoded)) {
        if (endpoint == QLatin1String("all"))
            m_faults.clear();
        else
            m_faults.remove(endpoint);
    }
    for (const QString& spec : query.allQueryItemValues("set", QUrl::FullyDecoded)) {
        QString error;
        if (!addFaultSpec(spec, &error))
            return statusAnswer(400, error.toUtf8());
    }
    return statusAnswer(200, "ok");
}

// Answers a plain 404 at once.
void VendorSim::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    respond(request, socket, statusAnswer(404, "not found"), 0);
}

// The responder is shared so that it outlives this call when sending waits for the timer or stays
// open in m_stalled. The QPointer tells whether the socket still exists when send runs. The timer
// is tied to this, so a pending answer goes with the server.
void VendorSim::respond(const QHttpServerRequest& request, QTcpSocket* socket, Answer answer, int delayMs) {
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const bool head = request.method() == QHttpServerRequest::Method::Head;
    QPointer<QTcpSocket> guard(socket);
    auto send = [this, responder, guard, answer = std::move(answer), head]() {
        // The peer may have given up during a delay; then there is nobody to answer.
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        responder->writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
        if (!answer.contentType.isEmpty())
            responder->writeHeader("Content-Type", answer.contentType);
        for (const auto& [key, value] : answer.headers)
            responder->writeHeader(key, value);
        // Content-Length always carries the full body size, even for HEAD and when a stall or
        // truncate sends less, so the client expects bytes that never come.
        if (!answer.untilClose)
            responder->writeHeader("Content-Length", QByteArray::number(answer.body.size()));
        if (answer.untilClose)
            responder->writeHeader("Connection", "close");
        // HEAD gets every header, Content-Length included, but no body.
        if (head) {
            responder->writeBody(QByteArray());
        } else if (answer.untilClose) {
            responder->writeBody(answer.body);
            guard->disconnectFromHost();
        } else if (answer.stallAfter >= 0 && answer.stallAfter < answer.body.size()) {
            responder->writeBody(answer.body.left(answer.stallAfter));
            // Keep the connection open with the rest never sent, until the peer leaves.
            m_stalled.push_back(responder);
            // m_stalled holds the responder alive, and this handler drops it once the peer
            // disconnects.
            connect(guard.data(), &QAbstractSocket::disconnected, this, [this, responder]() {
                m_stalled.erase(std::remove(m_stalled.begin(), m_stalled.end(), responder), m_stalled.end());
            });
        } else if (answer.truncateAfter >= 0 && answer.truncateAfter < answer.body.size()) {
            // The announced length is never reached: the connection ends part-way.
            responder->writeBody(answer.body.left(answer.truncateAfter));
            guard->disconnectFromHost();
        } else {
            responder->writeBody(answer.body);
        }
    };
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, send);
    else
        send();
}

} // namespace vendorsim
