// FBRequest: the escape set is that of QUrl::toPercentEncoding with no exceptions, which leaves
// exactly the unreserved characters of RFC 3986.
#include "sharing/facebook/FBRequest.h"

#include <QStringList>
#include <QUrl>

// Byte blocks and the picture types cannot become query text, so serializeURL drops them; every
// other value is sent as its toString text.
bool FBRequest::isPictureOrData(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
    case QMetaType::QImage:
    case QMetaType::QPixmap:
    case QMetaType::QBitmap:
        return true;
    default:
        return false;
    }
}

QString FBRequest::serializeURL(const QString& baseURL, const QVariantMap& params,
                                const QString& httpMethod)
{
    Q_UNUSED(httpMethod);
    const QString prefix = QUrl(baseURL).hasQuery() ? QStringLiteral("&") : QStringLiteral("?");
    QStringList pairs;
    for (auto parameter = params.cbegin(); parameter != params.cend(); ++parameter) {
        if (isPictureOrData(parameter.value()))
            continue;
        const QByteArray escaped = QUrl::toPercentEncoding(parameter.value().toString());
        pairs.append(parameter.key() + '=' + QString::fromLatin1(escaped));
    }
    return baseURL + prefix + pairs.join('&');
}
