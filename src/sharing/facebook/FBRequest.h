#pragma once
// The request URL serialiser of the Facebook sign-in: a base address and a dictionary of
// parameters become the text of a GET request's URL. Keys go out as they stand, in sorted order;
// each value is percent-escaped in UTF-8 with only letters, digits and "-._~" left as they are.
// Pictures and blocks of bytes cannot travel in a query and are left out.
//
//   FBRequest::serializeURL("https://m.example.com/dialog/oauth", {{"display", "touch"}})
//       == "https://m.example.com/dialog/oauth?display=touch"
//
// Only this operation of the request class is needed: the sign-in page loads the URL itself.
#include <QString>
#include <QVariantMap>

class FBRequest {
public:
    FBRequest() = delete;

    // base followed by "?" (or "&" when base already has a query) and the "key=value" pairs
    // joined by "&". The method does not change the result; it is kept for the callers that name
    // it.
    static QString serializeURL(const QString& baseURL, const QVariantMap& params,
                                const QString& httpMethod = QStringLiteral("GET"));

private:
    static bool isPictureOrData(const QVariant& value);
};
