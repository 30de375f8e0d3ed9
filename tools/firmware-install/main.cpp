// lumio-firmware-install: the root side of a firmware update. Lumio starts it through pkexec (polkit
// action com.velmira.Lumio.firmware-install) with a fixed command line:
//
//     lumio-firmware-install --camera NAME --version VERSION --product ID --package FOLDER
//
// It trusts nothing the user can write once it has checked it: every argument is checked first, the
// package folder is copied (links and special files refused, never followed) into a new folder only
// this program's user can enter, the copy's signed manifest is verified against the key in the
// installed key file (owned by root, writable by no one else, nor is any folder above it), and only
// then does the installer the manifest names run, from the copy. Its exit status is this program's;
// the copy is removed whatever happens.
//
// Exit statuses of its own (never 0, 126 or 127, which Lumio reads as pkexec's):
//   64  the command line was refused
//   65  the package was refused (copy or manifest check)
//   66  the trusted key could not be read or its file is not safe
//   70  an internal failure (no working folder, the installer could not start or was killed)
//   77  not run as root (the installed program), or run set-id (the test build)
//
// The test build (target lumio-firmware-install-test, built from this file with
// LUMIO_FIRMWARE_INSTALL_TEST_BUILD, never installed) runs with the rights of whoever starts it and
// never more: it refuses to run set-id, trusts files owned by its user instead of root, and takes its
// key file and working folder from LUMIO_FIRMWARE_INSTALL_KEY and LUMIO_FIRMWARE_INSTALL_WORK (the
// key defaults to the vendor-sim's development key). The installed program has none of that code: it
// reads no environment variable, runs only as root, and pkexec starts it with a cleared environment.

#include "Util/AuthenticodeVerifier.h"
#include "Util/ServiceText.h"

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitPackage = 65;
constexpr int kExitKey = 66;
constexpr int kExitInternal = 70;
constexpr int kExitWrongUser = 77;

// Bounds of a package copy: firmware packages are a few megabytes.
constexpr int kMaxDepth = 8;
constexpr int kMaxFiles = 4096;
constexpr long long kMaxBytes = 2LL * 1024 * 1024 * 1024;

void say(const std::string& text) { std::fprintf(stderr, "lumio-firmware-install: %s\n", text.c_str()); }
std::string str(const QString& text) { return text.toStdString(); }

// Whose files are trusted: root's for the installed program, the running user's for the test build.
uid_t trustedOwner() {
#ifdef LUMIO_FIRMWARE_INSTALL_TEST_BUILD
    return ::getuid();
#else
    return 0;
#endif
}

// A folder on the way to the key: owned by root (or the trusted owner) and writable by no one else,
// unless it is sticky (then no one else can replace what is in it).
bool safeFolder(const std::string& path, std::string* why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *why = path + " is not a folder";
        return false;
    }
    if (st.st_uid != 0 && st.st_uid != trustedOwner()) {
        *why = path + " belongs to another user";
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)) {
        *why = path + " can be written by others";
        return false;
    }
    return true;
}

// The trusted public key (32 raw bytes) from `path`: a regular file, not a link, owned by the trusted
// owner, writable by no one else, in folders that are safe all the way up; base64 of the key bytes.
QByteArray readKey(const std::string& path, std::string* why) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        *why = "no key file " + path;
        return {};
    }
    // Every folder above the key: a user who could rename one could put another key in its place.
    std::string folder = resolved;
    while (true) {
        const size_t slash = folder.rfind('/');
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
        if (!safeFolder(folder, why))
            return {};
        if (folder == "/")
            break;
    }
    const int fd = ::open(resolved, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *why = std::string("cannot open the key file: ") + std::strerror(errno);
        return {};
    }
    struct stat st {};
    QByteArray text(4096, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == trustedOwner() &&
        !(st.st_mode & (S_IWGRP | S_IWOTH)))
        got = ::read(fd, text.data(), text.size());
    else
        *why = "the key file is not a regular file of its owner's alone";
    ::close(fd);
    if (got <= 0 || got >= text.size()) {
        if (why->empty())
            *why = "the key file cannot be read";
        return {};
    }
    text.truncate(int(got));
    const QByteArray key = QByteArray::fromBase64(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (key.size() != 32) {
        *why = "the key file holds no Ed25519 public key";
        return {};
    }
    return key;
}

// Where the key and the working folders are.
std::string keyFilePath() {
#ifdef LUMIO_FIRMWARE_INSTALL_TEST_BUILD
    const char* fromEnv = std::getenv("LUMIO_FIRMWARE_INSTALL_KEY");
    return fromEnv && *fromEnv ? fromEnv : LUMIO_FIRMWARE_INSTALL_TEST_KEY;
#else
    // Installed as <prefix>/libexec/lumio-firmware-install, the key as
    // <prefix>/share/lumio/firmware-signing-key.b64. The program's own path is the kernel's.
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    self[n] = '\0';
    std::string dir = self;
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/share/lumio/firmware-signing-key.b64";
#endif
}

std::string workBase() {
#ifdef LUMIO_FIRMWARE_INSTALL_TEST_BUILD
    for (const char* name : {"LUMIO_FIRMWARE_INSTALL_WORK", "TMPDIR"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "/tmp";
#else
    // A folder of root's own under /run (cleared at boot), never a folder every user can write:
    // made here when missing; used only when it is a real folder (not a link), root's, and
    // writable by no one else. mkdtemp then makes each run's folder inside it, mode 0700.
    const char* const base = "/run/lumio-firmware-install";
    if (::mkdir(base, 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(base, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != 0 || (st.st_mode & 022) != 0)
        return {};
    return base;
#endif
}

struct CopyState {
    int files = 0;
    long long bytes = 0;
};

// Copies the folder open at `from` into the (new, empty) folder open at `to`: regular files and
// folders only, never through a link. False with `why` on the first refusal.
bool copyTree(int from, int to, int depth, CopyState& state, const std::string& where, std::string* why) {
    if (depth > kMaxDepth) {
        *why = "the package is nested too deep";
        return false;
    }
    const int listFd = ::dup(from);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        *why = "cannot list " + where;
        return false;
    }
    bool ok = true;
    while (ok) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) {
                *why = "cannot list " + where;
                ok = false;
            }
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = where + "/" + name;
        struct stat st {};
        if (::fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            *why = "cannot look at " + path;
            ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            int subTo = -1;
            if (sub < 0 || ::mkdirat(to, name.c_str(), 0700) != 0 ||
                (subTo = ::openat(to, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) < 0) {
                *why = "cannot copy the folder " + path;
                ok = false;
            } else {
                ok = copyTree(sub, subTo, depth + 1, state, path, why);
            }
            if (sub >= 0)
                ::close(sub);
            if (subTo >= 0)
                ::close(subTo);
        } else if (S_ISREG(st.st_mode)) {
            if (++state.files > kMaxFiles) {
                *why = "the package has too many files";
                ok = false;
                break;
            }
            // Opened without following a link, and looked at again through the open file: what is
            // copied is what was checked to be a regular file.
            const int in = ::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat opened {};
            if (in < 0 || ::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode)) {
                *why = "not a regular file: " + path;
                ok = false;
            } else {
                const int out = ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (out < 0) {
                    *why = "cannot copy " + path;
                    ok = false;
                } else {
                    char buffer[65536];
                    while (ok) {
                        const ssize_t n = ::read(in, buffer, sizeof buffer);
                        if (n == 0)
                            break;
                        if (n < 0) {
                            if (errno == EINTR)
                                continue;
                            *why = "cannot read " + path;
                            ok = false;
                            break;
                        }
                        state.bytes += n;
                        if (state.bytes > kMaxBytes) {
                            *why = "the package is too large";
                            ok = false;
                            break;
                        }
                        for (ssize_t done = 0; ok && done < n;) {
                            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
                            if (w < 0 && errno == EINTR)
                                continue;
                            if (w <= 0) {
                                *why = "cannot write the copy of " + path;
                                ok = false;
                            } else {
                                done += w;
                            }
                        }
                    }
                    if (::close(out) != 0 && ok) {
                        *why = "cannot write the copy of " + path;
                        ok = false;
                    }
                }
            }
            if (in >= 0)
                ::close(in);
        } else {
            *why = "links and special files are refused: " + path;
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

// Runs the installer in its folder, without arguments, and waits for it: its exit status.
int runInstaller(const QString& installer) {
    const QByteArray path = QFile::encodeName(installer);
    const QByteArray folder = QFile::encodeName(QFileInfo(installer).absolutePath());
    const pid_t pid = ::fork();
    if (pid < 0) {
        say("cannot start the installer");
        return kExitInternal;
    }
    if (pid == 0) {
        if (::chdir(folder.constData()) != 0)
            ::_exit(kExitInternal);
        char* const argv[] = {const_cast<char*>(path.constData()), nullptr};
        ::execv(path.constData(), argv);
        ::_exit(kExitInternal);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return kExitInternal;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    say("the installer was ended by a signal");
    return kExitInternal;
}

struct Arguments {
    QString camera;
    QString version;
    QString product;
    QString package;
};

bool parseArguments(const QStringList& args, Arguments* out, std::string* why) {
    if (args.size() != 9) {
        *why = "usage: lumio-firmware-install --camera NAME --version VERSION --product ID --package FOLDER";
        return false;
    }
    const QStringList names = {"--camera", "--version", "--product", "--package"};
    QString* fields[] = {&out->camera, &out->version, &out->product, &out->package};
    for (int i = 0; i < 4; ++i) {
        if (args.at(1 + 2 * i) != names.at(i)) {
            *why = "expected " + str(names.at(i));
            return false;
        }
        *fields[i] = args.at(2 + 2 * i);
    }
    // The camera's name is only shown (the authentication prompt, this program's messages).
    static const QRegularExpression cameraName(QStringLiteral(R"(^[A-Za-z0-9][A-Za-z0-9 ._()+-]{0,63}$)"));
    static const QRegularExpression productId(QStringLiteral(R"(^[0-9]{1,9}$)"));
    if (!cameraName.match(out->camera).hasMatch()) {
        *why = "the camera's name is not a plain name";
        return false;
    }
    if (!ServiceText::isVersion(out->version)) {
        *why = "the version is not digits and dots";
        return false;
    }
    if (!productId.match(out->product).hasMatch()) {
        *why = "the product id is not a number";
        return false;
    }
    const QString& package = out->package;
    if (!package.startsWith(QLatin1Char('/')) || package.size() > 4096 || package.contains(QLatin1Char('\0')) ||
        QDir::cleanPath(package) != package) {
        *why = "the package folder is not a clean absolute path";
        return false;
    }
    for (const QChar c : package)
        if (c.category() == QChar::Other_Control) {
            *why = "the package folder's path holds a control character";
            return false;
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    ::umask(077);
#ifdef LUMIO_FIRMWARE_INSTALL_TEST_BUILD
    if (::getuid() != ::geteuid() || ::getgid() != ::getegid()) {
        say("the test build never runs set-id");
        return kExitWrongUser;
    }
#else
    if (::geteuid() != 0) {
        say("must run as root (Lumio starts it through pkexec)");
        return kExitWrongUser;
    }
#endif
    // No application object: Qt reads no plugin, platform or settings file here, only the files below.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    Arguments arguments;
    std::string why;
    if (!parseArguments(args, &arguments, &why)) {
        say(why);
        return kExitUsage;
    }
    const QByteArray key = readKey(keyFilePath(), &why);
    if (key.isEmpty()) {
        say("no trusted key: " + why);
        return kExitKey;
    }

    // The copy: a new folder only this program's user can enter.
    const std::string folder = workBase();
    if (folder.empty()) {
        say("no safe working folder (/run/lumio-firmware-install must be root's and writable by no one else)");
        return kExitInternal;
    }
    std::string base = folder + "/lumio-firmware-XXXXXX";
    std::vector<char> templ(base.begin(), base.end());
    templ.push_back('\0');
    if (::mkdtemp(templ.data()) == nullptr) {
        say(std::string("cannot make a working folder: ") + std::strerror(errno));
        return kExitInternal;
    }
    const QString work = QFile::decodeName(templ.data());
    const QString copy = work + QStringLiteral("/package");
    int status = kExitPackage;
    {
        const int from = ::open(QFile::encodeName(arguments.package).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int to = -1;
        if (from < 0) {
            why = "the package folder cannot be opened (or is a link)";
        } else if (::mkdir(QFile::encodeName(copy).constData(), 0700) != 0 ||
                   (to = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) < 0) {
            why = "cannot make the copy's folder";
            status = kExitInternal;
        } else {
            CopyState state;
            if (copyTree(from, to, 0, state, str(arguments.package), &why))
                status = 0;
        }
        if (from >= 0)
            ::close(from);
        if (to >= 0)
            ::close(to);
    }
    if (status != 0) {
        say(why);
    } else {
        // From here on only the copy is read.
        AuthenticodeVerifier::PackageExpectation expected;
        expected.kind = QString::fromLatin1(AuthenticodeVerifier::kKindFirmware);
        expected.product = arguments.product;
        expected.version = arguments.version;
        AuthenticodeVerifier::Manifest manifest;
        QString reason;
        if (!AuthenticodeVerifier::verifyPackageWithKey(copy, expected, key, &reason, &manifest)) {
            say("the package was refused: " + str(reason));
            status = kExitPackage;
        } else {
            const QString installer = QDir(copy).filePath(manifest.installer);
            if (::chmod(QFile::encodeName(installer).constData(), 0700) != 0) {
                say("cannot make the installer executable");
                status = kExitInternal;
            } else {
                say("installing firmware " + str(arguments.version) + " on " + str(arguments.camera));
                status = runInstaller(installer);
                say("the installer ended with status " + std::to_string(status));
            }
        }
    }
    if (!QDir(work).removeRecursively())
        say("cannot remove the working folder " + str(work));
    return status;
}
