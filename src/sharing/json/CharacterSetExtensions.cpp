// CharacterSetExtensions: a function-local constant, so building it once is thread-safe.
#include "sharing/json/CharacterSetExtensions.h"

namespace CharacterSetExtensions {

const QSet<char32_t>& linebreaksCharacterSet()
{
    static const QSet<char32_t> linebreaks{0x000A, 0x000C, 0x000D, 0x0085, 0x2028, 0x2029};
    return linebreaks;
}

} // namespace CharacterSetExtensions
