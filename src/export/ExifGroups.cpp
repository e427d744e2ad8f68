// parceDictionary: one pass over the top level, then the name order.
#include "export/ExifGroups.h"

#include <algorithm>

namespace {

QString groupNameOf(QString key)
{
    // The key is taken by copy, and every brace is removed, not only the outer ones: "{Exif}"
    // becomes "Exif".
    return key.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

bool isDictionary(const QVariant& value)
{
    // Only maps form groups; lists and other values stay in General.
    return value.typeId() == QMetaType::QVariantMap;
}

QStringList sortedGroupNames(const QMap<QString, QVariantMap>& groups)
{
    QStringList names = groups.keys();
    // General is taken out before sorting and put back at the front. Example: {"TIFF", "General",
    // "Exif"} becomes General, Exif, TIFF.
    names.removeAll(ExifGroups::generalGroupName);
    std::sort(names.begin(), names.end());
    names.prepend(ExifGroups::generalGroupName);
    return names;
}

} // namespace

ExifGroups parceDictionary(const QVariantMap& properties)
{
    ExifGroups result;
    QVariantMap general;
    for (auto entry = properties.cbegin(); entry != properties.cend(); ++entry) {
        if (!isDictionary(entry.value())) {
            general.insert(entry.key(), entry.value());
            continue;
        }
        const QString name = groupNameOf(entry.key());
        // The check runs on the name after braces are removed, so "{PictureStyle}" is dropped as
        // well.
        if (name != ExifGroups::excludedGroupName)
            result.groups.insert(name, entry.value().toMap());
    }
    // General is inserted even when it is empty, and it replaces any nested group of the same
    // name.
    result.groups.insert(ExifGroups::generalGroupName, general);
    result.sortedNames = sortedGroupNames(result.groups);
    return result;
}
