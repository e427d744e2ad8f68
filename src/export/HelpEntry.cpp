// HelpEntry: reading the dictionary's four keys.
#include "export/HelpEntry.h"

#include "platform/ui/RectFromString.h"

#include <QVariantMap>

// A missing key reads as an empty string, so that field comes out empty and an unreadable
// rectangle stays empty.
HelpEntry HelpEntry::fromVariant(const QVariant& element)
{
    // QVariant::toMap gives an empty map for an element that is not a dictionary, so every key
    // below is then missing.
    const QVariantMap map = element.toMap();
    return {geo::rectFromString(map.value(lineViewFrameKey).toString()),
            geo::rectFromString(map.value(backgroundViewFrameKey).toString()),
            map.value(helpTextKey).toString(), map.value(moreInfoLinkKey).toString()};
}
