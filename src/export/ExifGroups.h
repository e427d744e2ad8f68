#pragma once
// A photo's image properties sorted into the EXIF panel's groups: every nested dictionary of the
// properties is a group named by its key without braces ("{Exif}" gives "Exif"), every plain
// top-level entry goes into "General". The maker's "PictureStyle" dictionary is left out.
// "General" always exists and comes first; the other names follow in plain string order.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct ExifGroups {
    static inline const QString generalGroupName = QStringLiteral("General");
    static inline const QString excludedGroupName = QStringLiteral("PictureStyle");

    QMap<QString, QVariantMap> groups;
    QStringList sortedNames;

    // The entries of a group; empty for an unknown name.
    QVariantMap group(const QString& name) const { return groups.value(name); }
};

ExifGroups parceDictionary(const QVariantMap& properties);
