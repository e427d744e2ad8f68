#pragma once
// The text of a payload for one program: the template with its placeholder "@QUORVEL_PROGRAM@"
// replaced by the program's path, written as the body of a string literal of the payload's
// language. Every byte outside plain printable ASCII, and every quote and backslash, becomes an
// escape, so any path (quotes, backslashes, "$(...)", line breaks, non-UTF-8 bytes) stays one
// inert string and the generated file is plain ASCII around it.
//
//   Python: inside b"..." (the payload decodes it with os.fsdecode): \xNN
//   Lua:    inside "...": \NNN (always three decimal digits, so a following digit is never eaten)
#include "export/PluginPayload.h"

#include <QByteArray>

class PluginPayloadText {
public:
    static inline const QByteArray placeholder = QByteArrayLiteral("@QUORVEL_PROGRAM@");

    // bytes as the body of a string literal of the language.
    static QByteArray literalBody(const QByteArray& bytes, PluginPayload::Language language);
    // The template with every placeholder replaced by the program path's literal body.
    static QByteArray fill(const QByteArray& templateText, PluginPayload::Language language,
                           const QByteArray& programPath);
};
