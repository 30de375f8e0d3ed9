#pragma once
// Reads the fields of a multipart/form-data body (text fields only, as the vendor's download query
// sends them).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vendorsim {

// The boundary parameter of a multipart Content-Type header value ("" when there is none).
QByteArray boundaryOf(const QByteArray& contentType);

// Each part's form name and value, in body order. Parsing stops at the first malformed part, so a
// damaged body yields the parts before the damage.
QList<QPair<QString, QString>> parseFormData(const QByteArray& body, const QByteArray& boundary);

} // namespace vendorsim
