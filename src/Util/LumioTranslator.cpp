/*
 * Looks a text up under the caller's context first, then under the shared context.
 */
#include "Util/LumioTranslator.h"

#include <cstring>

QString LumioTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                   int n) const {
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    // A null result means nothing was found; the retry is skipped when the context already is the
    // shared one, so it is not looked up twice.
    if (text.isNull() && (!context || std::strcmp(context, kSharedContext) != 0))
        text = QTranslator::translate(kSharedContext, sourceText, disambiguation, n);
    return text;
}
