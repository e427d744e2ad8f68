// The window background table.
#include "app/WindowBackgrounds.h"

#include "kit/SkinDrawing.h"

#include <array>

namespace {

// One background: the localisation key of its name and the skin image that is tiled as its
// pattern.
struct Background {
    const char* nameKey;
    const char* patternImage;
};

// A background's position in this table is the index that patternImageName and patternBrush take,
// and that nameKeys lists in order.
constexpr std::array<Background, WindowBackgrounds::kCount> kBackgrounds{{
    {"Dark Gray", "back_dark_grey"},
    {"Gray", "back_grey"},
    {"Medium Gray", "back_medium_grey"},
    {"Light Gray", "back_light_grey"},
}};

// Every index lookup goes through this check, so -1 or 4 gives an empty name or an empty brush
// instead of reading past the table.
bool isValidIndex(int index)
{
    return index >= 0 && index < WindowBackgrounds::kCount;
}

} // namespace

namespace WindowBackgrounds {

QStringList nameKeys()
{
    QStringList keys;
    for (const Background& background : kBackgrounds)
        keys.append(QString::fromLatin1(background.nameKey));
    return keys;
}

QString patternImageName(int index)
{
    return isValidIndex(index)
               ? QString::fromLatin1(kBackgrounds[static_cast<size_t>(index)].patternImage)
               : QString();
}

QBrush patternBrush(int index, QPointF origin)
{
    // For an invalid index, a default-constructed QBrush is returned and the skin is never asked.
    if (!isValidIndex(index))
        return {};
    return SkinDrawing::patternBrush(patternImageName(index), origin);
}

} // namespace WindowBackgrounds
