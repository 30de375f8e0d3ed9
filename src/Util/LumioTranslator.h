#pragma once
// A translator for the application's own .qm files. Every interface text is a LAB_ key kept once,
// in the context "Lumio"; a lookup under a class's own context (tr() in any widget) falls back to it.

#include <QTranslator>

class LumioTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    static constexpr const char* kSharedContext = "Lumio";

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};
