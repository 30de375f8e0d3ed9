#pragma once
// Takes the program's secrets out of text that leaves the machine (the diagnostic report): every
// occurrence of a known secret, plainly or percent-encoded, and the value of any "api_secret="
// query parameter (a URL carrying an analytics secret, current or not) become "[removed]".

#include "Util/UnzipController.h"

#include <QByteArray>
#include <QList>

#include <memory>

class SecretRedactor {
public:
    static constexpr const char* kMarker = "[removed]";

    // The secrets in effect now: the analytics API secret and the catalogue key text, each as
    // stored or built in (both, when a stored one replaces the built-in one).
    static QList<QByteArray> currentSecrets();

    explicit SecretRedactor(const QList<QByteArray>& secrets);

    // The whole text at once.
    QByteArray redact(const QByteArray& text) const;
    // A filter for UnzipController that redacts a file chunk by chunk, holding back just enough of
    // each chunk's end that a secret split across two chunks is still found.
    std::unique_ptr<UnzipController::StreamFilter> makeStreamFilter() const;

    // Redacts what can be decided in `buffer`; returns how many leading bytes are final. With
    // `final` the whole buffer is.
    qsizetype redactInPlace(QByteArray& buffer, bool final) const;

private:
    QList<QByteArray> m_needles; // the secrets and their encoded forms, longest first
    qsizetype m_keep = 0;        // bytes a chunk's end may need to wait for the next chunk
};
