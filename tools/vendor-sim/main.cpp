// lumio-vendor-sim: serves the vendor's software web service on 127.0.0.1 for demo runs and tests.
// Prints "listening on 127.0.0.1:PORT" as its first line once it accepts connections.

#include "VendorSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumio-vendor-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves the vendor's software web service (reference lists, download queries, files with Range, "
        "release notes) on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Port to listen on; 0 picks a free one.", "PORT");
    const QCommandLineOption offersOption("offers", "JSON file of lists, offers, files and faults.", "FILE");
    const QCommandLineOption logOption("log", "Append one JSON line per request to FILE.", "FILE");
    const QCommandLineOption filesOption("files", "Also serve every file of DIR under /files/.", "DIR");
    const QCommandLineOption faultOption(
        "fault", "Misbehave: ENDPOINT:delay=MS, :status=CODE, :malformed, :object, :stall=BYTES or :truncate=BYTES "
        "(repeatable).",
        "SPEC");
    parser.addOptions({portOption, offersOption, logOption, filesOption, faultOption});
    parser.process(app);

    auto fail = [](const QString& message) {
        std::fprintf(stderr, "lumio-vendor-sim: %s\n", qPrintable(message));
        return 2;
    };
    // The port has no default; 0 is a valid value, and the port actually bound is what start
    // returns.
    if (!parser.isSet(portOption))
        return fail(QStringLiteral("--port is required (0 picks a free port)"));
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // toUInt already rejects text and negative numbers, and the upper bound keeps the later cast
    // to quint16 from wrapping: 70000 would otherwise become 4464.
    if (!ok || port > 65535)
        return fail(QStringLiteral("--port needs a number from 0 to 65535"));

    vendorsim::VendorSim sim;
    QString error;
    // The loading order matters: the built-in demo comes first, the offers file is laid on top of
    // it, and then come the served files and the fault specs.
    if (!sim.loadDemo(&error))
        return fail(error);
    if (parser.isSet(offersOption) && !sim.loadOffersFile(parser.value(offersOption), &error))
        return fail(error);
    if (parser.isSet(filesOption) && !sim.addFilesDir(parser.value(filesOption), &error))
        return fail(error);
    // Each --fault value is applied in command-line order, and the first invalid spec ends the
    // program with exit code 2.
    for (const QString& spec : parser.values(faultOption))
        if (!sim.addFaultSpec(spec, &error))
            return fail(error);
    if (parser.isSet(logOption) && !sim.openLog(parser.value(logOption), &error))
        return fail(error);

    // start returns 0 when it cannot bind, so the failure message shows the requested port.
    const quint16 actual = sim.start(static_cast<quint16>(port));
    if (actual == 0)
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(actual));
    // Piped stdout is often fully buffered, so without this flush a parent waiting for the first
    // line could block while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
