/*
 * Builds zip packages for a simulated vendor service: firmware packages with an installer script
 * filled in from a template, and application packages with a small launcher. Each file gets a
 * detached Ed25519 signature, and a signed manifest.json lists every file's name, size and
 * SHA-256. The key is a bundled development key, or a freshly generated one for "wrongkey". A
 * variant name picks one departure from the good package (bytes changed after signing, signatures
 * removed or garbled, another version or product in the manifest, unlisted, path-escaping or link
 * entries, or a file borrowed from the other package type), so a client's verification can be
 * exercised. fromJson validates a spec, the build*Entries helpers assemble the entry list, and
 * writeZip turns it into bytes.
 */
#include "FirmwarePackage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace vendorsim {
namespace {

// Lets unique_ptr free keys with EVP_PKEY_free, so every early return releases them.
struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

const QString kInstallerName = QStringLiteral("firmware-update.run");
const QString kDataName = QStringLiteral("firmware.bin");

// Read from a Qt resource; a null key always comes with error set.
Pkey developmentKey(QString* error) {
    QFile file(QStringLiteral(":/vendor-sim/devkey/dev-ed25519.pem"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the development key is missing");
        return nullptr;
    }
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    Pkey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        *error = QStringLiteral("the development key cannot be read");
    return key;
}

// A new random key on each call, unrelated to the development key, so signatures made with it do
// not match that key. The result is null when generation fails.
Pkey freshKey() { return Pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")); }

// Ed25519 over the whole data (one-shot, no separate digest), as base64 text.
QByteArray sign(EVP_PKEY* key, const QByteArray& data) {
    // An Ed25519 signature is 64 bytes, so the buffer fits it. Any failure returns an empty array;
    // success gives base64 text ending in a newline.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size())) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(signature), qsizetype(length)).toBase64() + "\n";
}

// One archive entry. The default mode 0100644 is a regular file that all can read and only the
// owner can write.
struct Entry {
    QString name;
    QByteArray data;
    quint32 unixMode = 0100644;
};

// The buffer writes straight into `zip`. The unix mode goes into the upper 16 bits of each entry's
// external attributes, where unix unzippers read it.
bool writeZip(const QList<Entry>& entries, QByteArray* zip, QString* error) {
    QBuffer buffer(zip);
    QuaZip archive(&buffer);
    archive.setOsCode(3); // unix, so the entries' modes (and a link's type) are read back
    if (!archive.open(QuaZip::mdCreate)) {
        *error = QStringLiteral("cannot create the zip (%1)").arg(archive.getZipError());
        return false;
    }
    for (const Entry& entry : entries) {
        QuaZipNewInfo info(entry.name);
        info.externalAttr = entry.unixMode << 16;
        QuaZipFile file(&archive);
        // Large data is stored, not deflated: the sim starts quickly and the download stays the size asked for.
        const int level = entry.data.size() > (1 << 20) ? 0 : Z_DEFAULT_COMPRESSION;
        const int method = level == 0 ? 0 : Z_DEFLATED;
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, method, level) ||
            file.write(entry.data) != entry.data.size()) {
            *error = QStringLiteral("cannot write %1 into the zip").arg(entry.name);
            return false;
        }
        file.close();
        // Closing an entry finishes writing it, so some errors only show here.
        if (file.getZipError() != ZIP_OK) {
            *error = QStringLiteral("cannot close %1 in the zip").arg(entry.name);
            return false;
        }
    }
    archive.close();
    return archive.getZipError() == ZIP_OK;
}

// Deterministic, incompressible filler.
QByteArray padding(qint64 size) {
    // A fixed seed gives the same bytes for the same size on every run. The bulk is filled as
    // 32-bit words and the last 0 to 3 bytes one at a time: size 10 fills 2 words, then bytes 8
    // and 9.
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(20240520);
    auto* words = reinterpret_cast<quint32*>(data.data());
    generator.fillRange(words, size_t(size / 4));
    for (qint64 i = (size / 4) * 4; i < size; ++i)
        data[i] = char(generator.generate());
    return data;
}

// A camera of the demo rig and the product id (the catalogue's UpgradeId) it is offered under.
QString demoProductOf(const QString& camera) {
    // Any other camera gets "40".
    if (camera == QLatin1String("demo-hx402"))
        return QStringLiteral("52");
    if (camera == QLatin1String("demo-standard"))
        return QStringLiteral("47");
    return QStringLiteral("40"); // a camera the catalogue does not list
}

// Another model's product id than `product`.
QString otherProductThan(const QString& product) {
    // Maps 47 to 52 and everything else to 47, so the result always differs from `product`.
    return product == QLatin1String("47") ? QStringLiteral("52") : QStringLiteral("47");
}

struct ManifestSpec {
    QString kind;
    QStringList products;
    QString version;
    QString installer;
};

// The package's signed manifest over `entries` (every file in them is listed with its size and
// SHA-256), appended to them as manifest.json and manifest.json.sig.
bool addManifest(QList<Entry>* entries, const ManifestSpec& spec, EVP_PKEY* key, QString* error) {
    // The manifest covers only the entries present now. Later byte changes break their hashes,
    // entries added afterwards are not listed, and the signature is over these exact indented JSON
    // bytes.
    QJsonArray files;
    for (const Entry& entry : std::as_const(*entries))
        files.append(QJsonObject{{"name", entry.name},
                                 {"size", double(entry.data.size())},
                                 {"sha256", QString::fromLatin1(QCryptographicHash::hash(entry.data, QCryptographicHash::Sha256).toHex())}});
    const QJsonObject manifest{{"kind", spec.kind},
                               {"products", QJsonArray::fromStringList(spec.products)},
                               {"version", spec.version},
                               {"installer", spec.installer},
                               {"files", files}};
    const QByteArray text = QJsonDocument(manifest).toJson(QJsonDocument::Indented);
    const QByteArray signature = sign(key, text);
    if (signature.isEmpty()) {
        *error = QStringLiteral("cannot sign the manifest");
        return false;
    }
    entries->append({QStringLiteral("manifest.json"), text});
    entries->append({QStringLiteral("manifest.json.sig"), signature});
    return true;
}

// Renames the file `from` (and its detached signature) to `to`, keeping everything else: the way a
// signed file of one package is passed off as another's.
void renameEntry(QList<Entry>* entries, const QString& from, const QString& to) {
    // The manifest keeps the old name, so the renamed file and the manifest disagree.
    for (Entry& entry : *entries) {
        if (entry.name == from)
            entry.name = to;
        else if (entry.name == from + QStringLiteral(".sig"))
            entry.name = to + QStringLiteral(".sig");
    }
}

// Changes one byte of `name`, keeping its size: only the hash tells.
void flipByte(QList<Entry>* entries, const QString& name) {
    // Flips the 0x20 bit of the middle byte: in a 10-byte file, byte 5 changes. Empty files are
    // left alone.
    for (Entry& entry : *entries)
        if (entry.name == name && !entry.data.isEmpty())
            entry.data[entry.data.size() / 2] = char(entry.data.at(entry.data.size() / 2) ^ 0x20);
}

// The variants that tell a package by its manifest, shared by firmware and application packages.
const QStringList kManifestVariants = {QStringLiteral("renamed"), QStringLiteral("older"), QStringLiteral("othermodel"),
                                       QStringLiteral("extra"), QStringLiteral("hash")};

// The files of a firmware or application package, each builder able to borrow the other's for the
// "renamed" variant.
bool buildFirmwareEntries(const PackageSpec& spec, QList<Entry>* entries, QString* error);
bool buildAppEntries(const AppPackageSpec& spec, QList<Entry>* entries, QString* error);

} // namespace

// Firmware packages accept these seven variants plus the manifest variants shared with application
// packages.
QStringList packageVariants() {
    return QStringList{QStringLiteral("good"),     QStringLiteral("tampered"),  QStringLiteral("unsigned"),
                       QStringLiteral("wrongkey"), QStringLiteral("malformed"), QStringLiteral("escape"),
                       QStringLiteral("symlink")} +
           kManifestVariants;
}

// A missing product falls back to demoProductOf(camera), a missing variant to "good", seconds to 8
// and padding to 0. JSON numbers are doubles, so padding is truncated toward zero.
bool PackageSpec::fromJson(const QJsonObject& object, QString* error) {
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    camera = object.value(QStringLiteral("camera")).toString();
    version = object.value(QStringLiteral("version")).toString();
    product = object.value(QStringLiteral("product")).toString(demoProductOf(camera));
    variant = object.value(QStringLiteral("variant")).toString(QStringLiteral("good"));
    seconds = object.value(QStringLiteral("seconds")).toDouble(8.0);
    padding = static_cast<qint64>(object.value(QStringLiteral("padding")).toDouble(0));
    // The installer is a shell script: only plain names go into it.
    if (!safe.match(camera).hasMatch() || !safe.match(version).hasMatch() || !safe.match(product).hasMatch()) {
        *error = QStringLiteral("package: camera, version and product must be letters, digits, dots, dashes or underscores");
        return false;
    }
    if (!packageVariants().contains(variant)) {
        *error = QStringLiteral("package: unknown variant \"%1\" (%2)").arg(variant, packageVariants().join(", "));
        return false;
    }
    // The negated range test also rejects a NaN seconds value.
    if (!(seconds >= 0 && seconds <= 3600) || padding < 0 || padding > (qint64(1) << 30)) {
        *error = QStringLiteral("package: seconds must be 0..3600 and padding 0..1 GiB");
        return false;
    }
    return true;
}

namespace {
bool buildFirmwareEntries(const PackageSpec& spec, QList<Entry>* out, QString* error) {
    // The rigctl path is put into the script as it stands; a path containing a single quote is
    // refused.
    if (spec.rigctl.contains(QLatin1Char('\''))) {
        *error = QStringLiteral("package: the rigctl path cannot be quoted");
        return false;
    }
    // An application package of the same version is built and its launcher renamed. Its manifest
    // still says kind application and lists "lumio" as installer.
    if (spec.variant == QLatin1String("renamed")) {
        // The application's signed launcher (and its manifest), renamed to pass as a firmware installer.
        AppPackageSpec app;
        app.version = spec.version;
        if (!buildAppEntries(app, out, error))
            return false;
        renameEntry(out, QStringLiteral("lumio"), kInstallerName);
        return true;
    }
    QFile templateFile(QStringLiteral(":/vendor-sim/firmware/installer.run.in"));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the installer template is missing");
        return false;
    }
    // An older package is a real one, signed and all, of a version before the offered one.
    const QString version = spec.variant == QLatin1String("older") ? QStringLiteral("1.40.0") : spec.version;
    QString script = QString::fromUtf8(templateFile.readAll());
    script.replace(QStringLiteral("@RIGCTL@"), spec.rigctl);
    script.replace(QStringLiteral("@CAMERA@"), spec.camera);
    script.replace(QStringLiteral("@VERSION@"), version);
    script.replace(QStringLiteral("@SECONDS@"), QString::number(spec.seconds));
    const QByteArray installer = script.toUtf8();

    Pkey key = developmentKey(error);
    if (!key)
        return false;
    // For "wrongkey", every signature, detached or manifest, is made with the fresh key.
    Pkey signer = spec.variant == QLatin1String("wrongkey") ? freshKey() : nullptr;
    EVP_PKEY* signingKey = signer ? signer.get() : key.get();

    // Every file keeps its own detached signature as well, which clients before the manifest check.
    QList<Entry> entries;
    const QByteArray installerSig = sign(signingKey, installer);
    if (installerSig.isEmpty()) {
        *error = QStringLiteral("cannot sign the installer");
        return false;
    }
    // 0100755 marks the installer as an executable regular file.
    entries.append({kInstallerName, installer, 0100755});
    entries.append({kInstallerName + QStringLiteral(".sig"), installerSig});
    // Optional data file of exactly the requested size, used to make the download larger.
    if (spec.padding > 0) {
        const QByteArray data = padding(spec.padding);
        entries.append({kDataName, data});
        entries.append({kDataName + QStringLiteral(".sig"), sign(signingKey, data)});
    }
    ManifestSpec manifest{QStringLiteral("firmware"), {spec.product}, version, kInstallerName};
    if (spec.variant == QLatin1String("othermodel"))
        manifest.products = {otherProductThan(spec.product)};
    if (!addManifest(&entries, manifest, signingKey, error))
        return false;

    // What happens to the package after it was signed.
    if (spec.variant == QLatin1String("tampered"))
        for (Entry& entry : entries)
            if (entry.name == kInstallerName)
                entry.data.replace("exec ", "echo tampered; exec ");
    if (spec.variant == QLatin1String("hash"))
        flipByte(&entries, kInstallerName);
    // Every signature goes, the manifest's included.
    if (spec.variant == QLatin1String("unsigned"))
        entries.removeIf([](const Entry& entry) { return entry.name.endsWith(QLatin1String(".sig")); });
    // Every signature, the manifest's too, is replaced by text that is not base64 of a signature.
    if (spec.variant == QLatin1String("malformed"))
        for (Entry& entry : entries)
            if (entry.name.endsWith(QLatin1String(".sig")))
                entry.data = "not a signature\n";
    // The extra file is signed with the development key but added after the manifest, so it is not
    // listed.
    if (spec.variant == QLatin1String("extra")) {
        // Signed on its own, but not in the manifest.
        const QByteArray extra = "#!/bin/sh\necho extra\n";
        entries.append({QStringLiteral("extra.run"), extra, 0100755});
        entries.append({QStringLiteral("extra.run.sig"), sign(key.get(), extra)});
    }
    // A copy of the installer whose name starts with "../", so joining the name to a target folder
    // points outside it.
    if (spec.variant == QLatin1String("escape")) {
        // Signed like the rest: only the place it would land gives it away.
        entries.append({QStringLiteral("../escaped.run"), installer, 0100755});
        entries.append({QStringLiteral("../escaped.run.sig"), sign(key.get(), installer)});
    }
    // Mode 0120777 makes the entry a symbolic link whose target is its data, /bin/sh; it has no
    // signature and is not in the manifest.
    if (spec.variant == QLatin1String("symlink"))
        entries.append({QStringLiteral("linked.run"), QByteArray("/bin/sh"), 0120777});
    *out = entries;
    return true;
}
} // namespace

// Entries first, then the zip; an error from either step is left in `error`.
bool buildPackage(const PackageSpec& spec, QByteArray* zip, QString* error) {
    QList<Entry> entries;
    return buildFirmwareEntries(spec, &entries, error) && writeZip(entries, zip, error);
}

// The version must match the same number pattern the update tool checks. Escape, symlink and
// malformed are not application variants.
bool AppPackageSpec::fromJson(const QJsonObject& object, QString* error) {
    static const QRegularExpression versionPattern(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,3}$"));
    version = object.value(QStringLiteral("version")).toString();
    variant = object.value(QStringLiteral("variant")).toString(QStringLiteral("good"));
    if (!versionPattern.match(version).hasMatch()) {
        *error = QStringLiteral("app_package: version must be a version number");
        return false;
    }
    const QStringList variants =
        QStringList{QStringLiteral("good"), QStringLiteral("tampered"), QStringLiteral("unsigned"), QStringLiteral("wrongkey")} +
        kManifestVariants;
    if (!variants.contains(variant)) {
        *error = QStringLiteral("app_package: unknown variant \"%1\" (%2)").arg(variant, variants.join(", "));
        return false;
    }
    return true;
}

namespace {
// Appends to `entries`: each of three files is followed by its .sig, then the manifest names
// "lumio" as installer for product 41.
bool buildAppEntries(const AppPackageSpec& spec, QList<Entry>* entries, QString* error) {
    Pkey key = developmentKey(error);
    if (!key)
        return false;
    Pkey other = spec.variant == QLatin1String("wrongkey") ? freshKey() : nullptr;
    EVP_PKEY* signingKey = other ? other.get() : key.get();
    // An older package is a real one of version 1.0.0.0.
    const QString version = spec.variant == QLatin1String("older") ? QStringLiteral("1.0.0.0") : spec.version;

    const QList<Entry> files = {
        {QStringLiteral("lumio"),
         QStringLiteral("#!/bin/sh\n# Lumio %1 (package of the local vendor service)\necho \"Lumio %1\"\n")
             .arg(version)
             .toUtf8(),
         0100755},
        {QStringLiteral("ApInfo.ini"), QStringLiteral("[Ver]\nversion=v%1\n").arg(version).toUtf8()},
        {QStringLiteral("README.txt"), QStringLiteral("Lumio %1\n").arg(version).toUtf8()},
    };
    for (const Entry& file : files) {
        const QByteArray signature = sign(signingKey, file.data);
        if (signature.isEmpty()) {
            *error = QStringLiteral("cannot sign %1").arg(file.name);
            return false;
        }
        entries->append(file);
        entries->append({file.name + QStringLiteral(".sig"), signature});
    }
    // "othermodel" lists product 52 instead of 41.
    ManifestSpec manifest{QStringLiteral("application"), {QStringLiteral("41")}, version, QStringLiteral("lumio")};
    if (spec.variant == QLatin1String("othermodel"))
        manifest.products = {QStringLiteral("52")};
    if (!addManifest(entries, manifest, signingKey, error))
        return false;

    // "tampered" appends a line to the launcher after signing, so its signature and hash no longer
    // match.
    if (spec.variant == QLatin1String("tampered"))
        for (Entry& entry : *entries)
            if (entry.name == QLatin1String("lumio"))
                entry.data.append("rm -rf \"$HOME\"\n");
    if (spec.variant == QLatin1String("hash"))
        flipByte(entries, QStringLiteral("lumio"));
    if (spec.variant == QLatin1String("unsigned"))
        entries->removeIf([](const Entry& entry) { return entry.name.endsWith(QLatin1String(".sig")); });
    // An added file with its own valid signature but absent from the manifest.
    if (spec.variant == QLatin1String("extra")) {
        const QByteArray extra = "#!/bin/sh\necho extra\n";
        entries->append({QStringLiteral("lumio-helper"), extra, 0100755});
        entries->append({QStringLiteral("lumio-helper.sig"), sign(key.get(), extra)});
    }
    return true;
}
} // namespace

bool buildAppPackage(const AppPackageSpec& spec, QByteArray* zip, QString* error) {
    QList<Entry> entries;
    // "renamed" builds a firmware package for demo-hx402 (product 52) of the same version and
    // renames its installer to "lumio". Its manifest still says kind firmware and names the old
    // installer.
    if (spec.variant == QLatin1String("renamed")) {
        // A signed firmware installer (and its manifest), renamed to pass as the launcher.
        PackageSpec firmware;
        firmware.camera = QStringLiteral("demo-hx402");
        firmware.product = QStringLiteral("52");
        firmware.version = spec.version;
        if (!buildFirmwareEntries(firmware, &entries, error))
            return false;
        renameEntry(&entries, kInstallerName, QStringLiteral("lumio"));
        return writeZip(entries, zip, error);
    }
    if (!buildAppEntries(spec, &entries, error))
        return false;
    return writeZip(entries, zip, error);
}

} // namespace vendorsim
