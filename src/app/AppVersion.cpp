// Version numbers compared part by part.
#include "app/AppVersion.h"

#include "kit/ServiceUtils.h"

namespace AppVersion {

int compare(const QString& a, const QString& b)
{
    return ServiceUtils::compareVersionNumbers(a, b);
}

QString fromStoredValue(const QVariant& value)
{
    if (!value.isValid())
        return {};
    // A double such as 1.1 prints as "1.1": 15 significant digits drop the binary tail, and 'g'
    // drops trailing zeros.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace AppVersion
