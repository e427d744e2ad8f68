// PluginPayloadText: escaping one byte at a time; only the escape's form differs by language.
#include "export/PluginPayloadText.h"

namespace {

bool isPlain(unsigned char byte)
{
    // Printable ASCII from space to tilde, less the backslash and double quote, which would start
    // an escape or end the literal in either language.
    return byte >= 0x20 && byte <= 0x7e && byte != '\\' && byte != '"';
}

QByteArray escape(unsigned char byte, PluginPayload::Language language)
{
    // For byte 0xE9, Python gives "\xe9" (lowercase, two hex digits) and Lua gives "\233"; a
    // newline becomes "\x0a" or "\010".
    if (language == PluginPayload::Language::Python)
        return QByteArray("\\x") + QByteArray::number(byte, 16).rightJustified(2, '0');
    return QByteArray("\\") + QByteArray::number(byte).rightJustified(3, '0');
}

} // namespace

QByteArray PluginPayloadText::literalBody(const QByteArray& bytes, PluginPayload::Language language)
{
    QByteArray body;
    body.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        body += isPlain(byte) ? QByteArray(1, c) : escape(byte, language);
    }
    return body;
}

QByteArray PluginPayloadText::fill(const QByteArray& templateText, PluginPayload::Language language,
                                   const QByteArray& programPath)
{
    // The template is copied because replace changes the array in place; every occurrence of the
    // placeholder is replaced.
    return QByteArray(templateText).replace(placeholder, literalBody(programPath, language));
}
