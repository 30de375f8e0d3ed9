// What a later launch sends the running instance over its local socket: one read is one command.
#include "FuzzSupport.h"

#include "Util/NameSocketServer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const NameSocketServer::Command command = NameSocketServer::commandOf(bytes);
    // Only the two commands' own texts act; anything else, however close, is ignored.
    const QString text = QString::fromLocal8Bit(bytes);
    switch (command) {
    case NameSocketServer::Command::OpenAp:
        FUZZ_CHECK(text == QLatin1String("CommandToOpenAp"));
        break;
    case NameSocketServer::Command::SwitchAutoFraming:
        FUZZ_CHECK(text == QLatin1String("CommandToSwitchAutoFraming"));
        break;
    case NameSocketServer::Command::Unknown:
        FUZZ_CHECK(text != QLatin1String("CommandToOpenAp") && text != QLatin1String("CommandToSwitchAutoFraming"));
        break;
    }
    return 0;
}
