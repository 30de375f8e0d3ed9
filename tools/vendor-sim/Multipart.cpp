/*
 * Splits a multipart/form-data request body into its text fields. boundaryOf takes the boundary
 * out of the Content-Type value, and parseFormData walks the body from one delimiter to the next.
 * For each part, formNameOf reads the field name from its Content-Disposition header. Values are
 * decoded as UTF-8, and file parts are read like any other text.
 */
#include "Multipart.h"

#include <QRegularExpression>

namespace vendorsim {

// Example: multipart/form-data; boundary="abc" gives abc. The media type is compared
// case-insensitively, the first boundary parameter wins, and a parameter that starts with "=" is
// skipped.
QByteArray boundaryOf(const QByteArray& contentType) {
    const QList<QByteArray> params = contentType.split(';');
    if (params.isEmpty() || params.first().trimmed().toLower() != "multipart/form-data")
        return {};
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray param = params[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq <= 0 || param.left(eq).trimmed().toLower() != "boundary")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

namespace {
// CRLFs become LFs so that the multiline $ matches at the end of each header line. The name must
// be quoted and must start the parameters or follow a ";", so filename="x" does not count. A part
// with no such header or name gets an empty name.
QString formNameOf(const QByteArray& headers) {
    static const QRegularExpression disposition(QStringLiteral(R"(^content-disposition:\s*form-data\s*;(.*)$)"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::MultilineOption);
    static const QRegularExpression name(QStringLiteral(R"((?:^|;)\s*name\s*=\s*"([^"]*)\")"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(headers).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRegularExpressionMatch line = disposition.match(text);
    if (!line.hasMatch())
        return {};
    const QRegularExpressionMatch value = name.match(line.captured(1));
    return value.hasMatch() ? value.captured(1) : QString();
}
} // namespace

// Each part needs CRLF, then headers ending in a blank line, then content that ends at CRLF plus
// the next delimiter. A "--" right after a delimiter ends the body, and an empty boundary gives no
// fields.
QList<QPair<QString, QString>> parseFormData(const QByteArray& body, const QByteArray& boundary) {
    QList<QPair<QString, QString>> fields;
    if (boundary.isEmpty())
        return fields;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;
    qsizetype pos = body.indexOf(delimiter);
    if (pos != 0)
        return fields; // the body must open with the first delimiter
    pos += delimiter.size();
    while (pos <= body.size()) {
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            break;
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0)
            break;
        const QByteArray headers = body.mid(pos, headersEnd - pos);
        const qsizetype contentStart = headersEnd + 4;
        const qsizetype contentEnd = body.indexOf(nextDelimiter, contentStart);
        if (contentEnd < 0)
            break;
        fields.append({formNameOf(headers), QString::fromUtf8(body.mid(contentStart, contentEnd - contentStart))});
        pos = contentEnd + nextDelimiter.size();
    }
    return fields;
}

} // namespace vendorsim
