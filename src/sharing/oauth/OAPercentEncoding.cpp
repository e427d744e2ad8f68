// OAPercentEncoding: Qt's encoder already leaves exactly the unreserved characters alone.
#include "sharing/oauth/OAPercentEncoding.h"

#include <QUrl>

namespace {

// A form-encoded piece: "+" is a space, then the escapes are undone and the bytes read as UTF-8.
QString decodeFormPiece(QByteArray piece)
{
    piece.replace('+', ' ');
    return QUrl::fromPercentEncoding(piece);
}

} // namespace

namespace OAPercentEncoding {

QString encode(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

OARequestParameters decodeForm(const QByteArray& text)
{
    OARequestParameters parameters;
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            parameters.append({decodeFormPiece(pair), QString()});
        else
            parameters.append(
                {decodeFormPiece(pair.left(equals)), decodeFormPiece(pair.mid(equals + 1))});
    }
    return parameters;
}

QString formEncode(const OARequestParameters& parameters)
{
    QStringList pairs;
    pairs.reserve(parameters.size());
    for (const OARequestParameter& parameter : parameters)
        pairs.append(parameter.URLEncodedNameValuePair());
    return pairs.join('&');
}

} // namespace OAPercentEncoding
