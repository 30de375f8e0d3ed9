// Run by tst_updatebridge as another user. "probe KEY": tries to attach the segment of KEY read-write
// and read-only and prints what happened (exit 0 when both were refused). "hold KEY TEXT": creates
// the segment of KEY with TEXT in it and keeps it until standard input closes.

#include "Util/UpdateToolProtocol.h"

#include <QCoreApplication>
#include <QSharedMemory>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("probe")) {
        QSharedMemory rw(args[2]);
        const bool rwOk = rw.attach(QSharedMemory::ReadWrite);
        std::printf("rw %s %s\n", rwOk ? "attached" : "refused", qPrintable(rw.errorString()));
        rw.detach();
        QSharedMemory ro(args[2]);
        const bool roOk = ro.attach(QSharedMemory::ReadOnly);
        std::printf("ro %s %s\n", roOk ? "attached" : "refused", qPrintable(ro.errorString()));
        return rwOk || roOk ? 1 : 0;
    }
    if (args.size() >= 4 && args[1] == QLatin1String("hold")) {
        QSharedMemory memory(args[2]);
        if (!memory.create(UpdateToolProtocol::kSegmentSize)) {
            std::printf("create failed %s\n", qPrintable(memory.errorString()));
            return 1;
        }
        const QByteArray bytes = UpdateToolProtocol::encodeSegment(args[3]);
        memory.lock();
        std::memcpy(memory.data(), bytes.constData(), size_t(bytes.size()));
        memory.unlock();
        std::printf("holding\n");
        std::fflush(stdout);
        char buffer[16];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        return 0;
    }
    return 2;
}
