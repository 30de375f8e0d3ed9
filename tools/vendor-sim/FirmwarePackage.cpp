#include "FirmwarePackage.h"

#include <QBuffer>
#include <QFile>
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

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

const QString kInstallerName = QStringLiteral("firmware-update.run");
const QString kDataName = QStringLiteral("firmware.bin");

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

Pkey freshKey() { return Pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")); }

// Ed25519 over the whole data (one-shot, no separate digest), as base64 text.
QByteArray sign(EVP_PKEY* key, const QByteArray& data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size())) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(signature), qsizetype(length)).toBase64() + "\n";
}

struct Entry {
    QString name;
    QByteArray data;
    quint32 unixMode = 0100644;
};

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
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(20240520);
    auto* words = reinterpret_cast<quint32*>(data.data());
    generator.fillRange(words, size_t(size / 4));
    for (qint64 i = (size / 4) * 4; i < size; ++i)
        data[i] = char(generator.generate());
    return data;
}

} // namespace

QStringList packageVariants() {
    return {QStringLiteral("good"),     QStringLiteral("tampered"),  QStringLiteral("unsigned"),
            QStringLiteral("wrongkey"), QStringLiteral("malformed"), QStringLiteral("escape"),
            QStringLiteral("symlink")};
}

bool PackageSpec::fromJson(const QJsonObject& object, QString* error) {
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    camera = object.value(QStringLiteral("camera")).toString();
    version = object.value(QStringLiteral("version")).toString();
    variant = object.value(QStringLiteral("variant")).toString(QStringLiteral("good"));
    seconds = object.value(QStringLiteral("seconds")).toDouble(8.0);
    padding = static_cast<qint64>(object.value(QStringLiteral("padding")).toDouble(0));
    // The installer is a shell script: only plain names go into it.
    if (!safe.match(camera).hasMatch() || !safe.match(version).hasMatch()) {
        *error = QStringLiteral("package: camera and version must be letters, digits, dots, dashes or underscores");
        return false;
    }
    if (!packageVariants().contains(variant)) {
        *error = QStringLiteral("package: unknown variant \"%1\" (%2)").arg(variant, packageVariants().join(", "));
        return false;
    }
    if (!(seconds >= 0 && seconds <= 3600) || padding < 0 || padding > (qint64(1) << 30)) {
        *error = QStringLiteral("package: seconds must be 0..3600 and padding 0..1 GiB");
        return false;
    }
    return true;
}

bool buildPackage(const PackageSpec& spec, QByteArray* zip, QString* error) {
    if (spec.rigctl.contains(QLatin1Char('\''))) {
        *error = QStringLiteral("package: the rigctl path cannot be quoted");
        return false;
    }
    QFile templateFile(QStringLiteral(":/vendor-sim/firmware/installer.run.in"));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the installer template is missing");
        return false;
    }
    QString script = QString::fromUtf8(templateFile.readAll());
    script.replace(QStringLiteral("@RIGCTL@"), spec.rigctl);
    script.replace(QStringLiteral("@CAMERA@"), spec.camera);
    script.replace(QStringLiteral("@VERSION@"), spec.version);
    script.replace(QStringLiteral("@SECONDS@"), QString::number(spec.seconds));
    const QByteArray installer = script.toUtf8();

    Pkey key = developmentKey(error);
    if (!key)
        return false;
    Pkey signer = spec.variant == QLatin1String("wrongkey") ? freshKey() : nullptr;
    EVP_PKEY* signingKey = signer ? signer.get() : key.get();

    QList<Entry> entries;
    QByteArray installerSig = sign(signingKey, installer);
    if (installerSig.isEmpty()) {
        *error = QStringLiteral("cannot sign the installer");
        return false;
    }
    QByteArray shipped = installer;
    if (spec.variant == QLatin1String("tampered"))
        shipped.replace("exec ", "echo tampered; exec ");
    if (spec.variant == QLatin1String("malformed"))
        installerSig = "not a signature\n";
    entries.append({kInstallerName, shipped, 0100755});
    if (spec.variant != QLatin1String("unsigned"))
        entries.append({kInstallerName + QStringLiteral(".sig"), installerSig});
    if (spec.padding > 0) {
        const QByteArray data = padding(spec.padding);
        entries.append({kDataName, data});
        entries.append({kDataName + QStringLiteral(".sig"), sign(signingKey, data)});
    }
    if (spec.variant == QLatin1String("escape")) {
        // Signed like the rest: only the place it would land gives it away.
        entries.append({QStringLiteral("../escaped.run"), installer, 0100755});
        entries.append({QStringLiteral("../escaped.run.sig"), sign(key.get(), installer)});
    }
    if (spec.variant == QLatin1String("symlink"))
        entries.append({QStringLiteral("linked.run"), QByteArray("/bin/sh"), 0120777});
    return writeZip(entries, zip, error);
}

bool AppPackageSpec::fromJson(const QJsonObject& object, QString* error) {
    static const QRegularExpression versionPattern(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,3}$"));
    version = object.value(QStringLiteral("version")).toString();
    variant = object.value(QStringLiteral("variant")).toString(QStringLiteral("good"));
    if (!versionPattern.match(version).hasMatch()) {
        *error = QStringLiteral("app_package: version must be a version number");
        return false;
    }
    static const QStringList variants = {QStringLiteral("good"), QStringLiteral("tampered"), QStringLiteral("unsigned"),
                                         QStringLiteral("wrongkey")};
    if (!variants.contains(variant)) {
        *error = QStringLiteral("app_package: unknown variant \"%1\" (%2)").arg(variant, variants.join(", "));
        return false;
    }
    return true;
}

bool buildAppPackage(const AppPackageSpec& spec, QByteArray* zip, QString* error) {
    Pkey key = developmentKey(error);
    if (!key)
        return false;
    Pkey other = spec.variant == QLatin1String("wrongkey") ? freshKey() : nullptr;
    EVP_PKEY* signingKey = other ? other.get() : key.get();

    const QList<Entry> files = {
        {QStringLiteral("lumio"),
         QStringLiteral("#!/bin/sh\n# Lumio %1 (package of the local vendor service)\necho \"Lumio %1\"\n")
             .arg(spec.version).toUtf8(),
         0100755},
        {QStringLiteral("ApInfo.ini"), QStringLiteral("[Ver]\nversion=v%1\n").arg(spec.version).toUtf8()},
        {QStringLiteral("README.txt"), QStringLiteral("Lumio %1\n").arg(spec.version).toUtf8()},
    };
    QList<Entry> entries;
    for (const Entry& file : files) {
        const QByteArray signature = sign(signingKey, file.data);
        if (signature.isEmpty()) {
            *error = QStringLiteral("cannot sign %1").arg(file.name);
            return false;
        }
        Entry shipped = file;
        if (spec.variant == QLatin1String("tampered") && file.name == QLatin1String("lumio"))
            shipped.data.append("rm -rf \"$HOME\"\n");
        entries.append(shipped);
        if (spec.variant != QLatin1String("unsigned"))
            entries.append({file.name + QStringLiteral(".sig"), signature});
    }
    return writeZip(entries, zip, error);
}

} // namespace vendorsim
