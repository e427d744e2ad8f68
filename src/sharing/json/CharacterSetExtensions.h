#pragma once
// Character sets the scanners' users may want: the line breaks of Unicode text.
#include <QSet>

namespace CharacterSetExtensions {

// U+000A, U+000C, U+000D, U+0085, U+2028 and U+2029; built once.
const QSet<char32_t>& linebreaksCharacterSet();

} // namespace CharacterSetExtensions
