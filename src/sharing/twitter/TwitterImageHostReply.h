#pragma once
// What the image host answered to an upload: the photo's address ("url") to tweet, or why there is
// none. Hosts answer errors as {"errors": [{"code": 401, "message": "..."}]}; any other shape,
// including text that is not JSON, an empty object or an address that is not http(s), reads as a
// failure with the general message.
#include <QString>

class TwitterImageHostReply {
public:
    static TwitterImageHostReply read(const QString& text);

    // The photo's address; empty when the host gave none.
    const QString& link() const { return link_; }
    bool hasLink() const { return !link_.isEmpty(); }
    // For the user when there is no link: the host's first error message, else the localised
    // "kStringTwitterImageUploadFailed".
    QString failureMessage() const;

private:
    QString link_;
    QString hostMessage_;
};
