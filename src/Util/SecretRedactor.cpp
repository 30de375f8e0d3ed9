#include "Util/SecretRedactor.h"

#include "Util/CatalogueCipher.h"
#include "Util/Ga4Library.h"

#include <QUrl>

#include <algorithm>

namespace {

const QByteArray kQueryKey = QByteArrayLiteral("api_secret=");
// A value longer than this is not a secret of ours; it is cut at this length.
constexpr qsizetype kMaxQueryValue = 4096;
// Shorter texts would match ordinary words.
constexpr qsizetype kMinSecretLength = 6;

bool endsQueryValue(char c) {
    return c == '&' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || c == ')' || c == ',' ||
           c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class RedactingFilter : public UnzipController::StreamFilter {
public:
    explicit RedactingFilter(const SecretRedactor* redactor) : m_redactor(redactor) {}
    QByteArray feed(const QByteArray& chunk) override {
        m_pending += chunk;
        const qsizetype ready = m_redactor->redactInPlace(m_pending, false);
        QByteArray out = m_pending.left(ready);
        m_pending.remove(0, ready);
        return out;
    }
    QByteArray finish() override {
        m_redactor->redactInPlace(m_pending, true);
        return std::exchange(m_pending, QByteArray());
    }

private:
    const SecretRedactor* m_redactor;
    QByteArray m_pending;
};

} // namespace

QList<QByteArray> SecretRedactor::currentSecrets() {
    QList<QByteArray> secrets{Ga4Library::storedApiSecret().toUtf8(), CatalogueCipher::keyTextFromSettings(),
                              QByteArray(CatalogueCipher::kDefaultKeyText)};
    // The built-in analytics secret stays a secret when a stored one replaces it.
    secrets << Ga4Library::builtInApiSecret().toUtf8();
    return secrets;
}

SecretRedactor::SecretRedactor(const QList<QByteArray>& secrets) {
    for (const QByteArray& secret : secrets) {
        if (secret.size() < kMinSecretLength)
            continue;
        for (const QByteArray& form : {secret, QUrl::toPercentEncoding(QString::fromUtf8(secret))})
            if (!m_needles.contains(form))
                m_needles << form;
    }
    std::sort(m_needles.begin(), m_needles.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
    qsizetype longest = kQueryKey.size();
    for (const QByteArray& needle : m_needles)
        longest = std::max(longest, needle.size());
    m_keep = longest - 1;
}

qsizetype SecretRedactor::redactInPlace(QByteArray& buffer, bool final) const {
    for (const QByteArray& needle : m_needles)
        buffer.replace(needle, kMarker);

    const QByteArray marker(kMarker);
    qsizetype holdFrom = -1;
    for (qsizetype at = buffer.indexOf(kQueryKey); at >= 0; at = buffer.indexOf(kQueryKey, at + 1)) {
        const qsizetype valueStart = at + kQueryKey.size();
        // Already done (a chunk's kept tail is seen twice).
        if (buffer.mid(valueStart, marker.size()) == marker)
            continue;
        qsizetype valueEnd = valueStart;
        while (valueEnd < buffer.size() && valueEnd - valueStart < kMaxQueryValue && !endsQueryValue(buffer.at(valueEnd)))
            ++valueEnd;
        if (valueEnd == buffer.size() && !final && valueEnd - valueStart < kMaxQueryValue) {
            // The value may go on in the next chunk: hold it back from its key on.
            holdFrom = at;
            break;
        }
        if (valueEnd > valueStart)
            buffer.replace(valueStart, valueEnd - valueStart, marker);
    }
    if (final)
        return buffer.size();
    // The last m_keep bytes may hold the start of a secret or of the key that ends in the next chunk.
    qsizetype ready = std::max<qsizetype>(0, buffer.size() - m_keep);
    if (holdFrom >= 0)
        ready = std::min(ready, holdFrom);
    return ready;
}

QByteArray SecretRedactor::redact(const QByteArray& text) const {
    QByteArray copy = text;
    redactInPlace(copy, true);
    return copy;
}

std::unique_ptr<UnzipController::StreamFilter> SecretRedactor::makeStreamFilter() const {
    return std::make_unique<RedactingFilter>(this);
}
