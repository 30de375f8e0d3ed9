#pragma once
// Shared by the fuzz targets: a Qt core application for the code that expects one, silence for the
// program's own diagnostics (a fuzzer feeds it millions of damaged inputs), and the check that stops
// a run when a parser breaks its own promise.
//
// A target works in its current folder: scripts/fuzz starts each one in a private folder under the
// build folder, with HOME and the XDG folders pointing there as well.

#include "AppStartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace lumiofuzz {

inline void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Creates the application object once, with the program's own names, so settings and standard
// folders resolve as they do in the program.
inline void initQt(int* argc, char*** argv) {
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argc > 0) ? (*argv)[0] : const_cast<char*>("lumio-fuzz"), nullptr};
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(startup::kOrganizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(startup::kApplicationName));
    new QCoreApplication(qtArgc, qtArgv); // lives as long as the process
}

// The target's private folder (its current folder), for the files a parser must read from disk.
inline QString workFolder() { return QDir::currentPath(); }

[[noreturn]] inline void broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

} // namespace lumiofuzz

// Stops the run (the fuzzer saves the input) when `cond` does not hold.
#define FUZZ_CHECK(cond)                                                                                              \
    do {                                                                                                              \
        if (!(cond))                                                                                                  \
            ::lumiofuzz::broken(#cond, __FILE__, __LINE__);                                                           \
    } while (0)
