// The multipart/form-data body of the vendor-sim's download query. An input is the Content-Type
// header value, a line break, then the body.
#include "FuzzSupport.h"

#include "Multipart.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\n');
    const QByteArray contentType = split < 0 ? input : input.left(split);
    const QByteArray body = split < 0 ? QByteArray() : input.mid(split + 1);

    const QByteArray boundary = vendorsim::boundaryOf(contentType);
    const QList<QPair<QString, QString>> fields = vendorsim::parseFormData(body, boundary);
    if (boundary.isEmpty()) {
        FUZZ_CHECK(fields.isEmpty());
        return 0;
    }
    // Each part sits between two delimiters of the body.
    FUZZ_CHECK(fields.size() < qMax<qsizetype>(1, body.count("--" + boundary)));

    // The fields written out again as a client writes them read back the same, as long as no value
    // holds the delimiter and no name a quote or line break (a client cannot send those either).
    const QByteArray delimiter = "\r\n--" + boundary;
    QByteArray again;
    for (const auto& [name, value] : fields) {
        const QByteArray v = value.toUtf8();
        if (name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) ||
            v.contains(delimiter) || (v + "\r\n").contains(delimiter) || QString::fromUtf8(v) != value)
            return 0;
        again += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n" + v +
                 "\r\n";
    }
    again += "--" + boundary + "--\r\n";
    FUZZ_CHECK(vendorsim::parseFormData(again, boundary) == fields);
    return 0;
}
