// The kept image properties of an opened photo (see the header).
#include "app/opening/OpenedImageProperties.h"

#include "platform/foundation/Bundle.h"
#include "platform/image/ImageProperties.h"

namespace {

// What the Software entry says when the application's name or version cannot be read.
const QString kFallbackSoftware = QStringLiteral("Quorvel");

} // namespace

namespace OpenedImageProperties {

QString software()
{
    const QString name = Bundle::name();
    const QString version = Bundle::shortVersion();
    if (name.isEmpty() || version.isEmpty())
        return kFallbackSoftware;
    return QStringLiteral("%1 %2").arg(name, version);
}

QVariantMap cleaned(QVariantMap properties, const QString& software)
{
    properties.remove(ImageProperties::orientationKey);
    properties.remove(ImageProperties::hasAlphaKey);
    QVariantMap tiff = properties.value(ImageProperties::tiffGroup).toMap();
    tiff.remove(ImageProperties::orientationKey);
    tiff.insert(ImageProperties::softwareKey, software);
    properties.insert(ImageProperties::tiffGroup, tiff);
    return properties;
}

} // namespace OpenedImageProperties
