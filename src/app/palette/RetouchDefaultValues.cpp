// Reading the retouch defaults resource.
#include "app/palette/RetouchDefaultValues.h"

#include "platform/foundation/Bundle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

// The function-local static is built on the first call and returned by every later one, so the
// resource is read and parsed once per run.
const RetouchDefaultValues& RetouchDefaultValues::bundled()
{
    static const RetouchDefaultValues values =
        fromJson(Bundle::dataForResource(kResourceName, QStringLiteral("json")));
    return values;
}

RetouchDefaultValues RetouchDefaultValues::fromJson(const QByteArray& json)
{
    RetouchDefaultValues result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A JSON array at the top level fails here as well as unparsable text, and both leave the map
    // empty.
    if (!document.isObject()) {
        qWarning() << "Retouch defaults unreadable, all retouch values reset to 0:"
                   << error.errorString();
        return result;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        result.values_.insert(it.key(), it.value().toVariant().toFloat());
    return result;
}
