#pragma once
// Turns one reply body of the service into objects for the engine, all during creation: by the
// time parserWithJSON returns, the delegate has heard the result.
//
// A body of more than 5 bytes is read as JSON: each element of an array, or the one value, is an
// object; a body that cannot be read is a failure. Shorter bodies are the service's terse answers:
// "[]" gives nothing, "\"ok\"" gives {"ok": true}, anything else {"friends": <the text is
// "true">}; both dictionaries also carry "source_api_request_type" = the request type.
//
// Delivery options: bit 0 (1) collects the objects and hands them over at the end; bit 1 (2) hands
// each over as it is parsed. Without bit 0 the final list is nothing.
#include "sharing/twitter/BXTwitterParserDelegate.h"

#include <QByteArray>
#include <QUrl>

class BXTwitterTouchJSONParser {
public:
    static constexpr int deliverAllAtEnd = 1;
    static constexpr int deliverEachWhenParsed = 2;
    // Bodies up to this many bytes are short answers rather than JSON.
    static constexpr qsizetype shortBodyLength = 5;

    static void parserWithJSON(const QByteArray& json, BXTwitterParserDelegate* delegate,
                               const QString& identifier, int requestType, int responseType,
                               const QUrl& URL, int deliveryOptions);

    BXTwitterTouchJSONParser(const QByteArray& json, BXTwitterParserDelegate* delegate,
                             const QString& identifier, int requestType, int responseType,
                             const QUrl& URL, int deliveryOptions);

private:
    void parseJSON();
    void parseShortBody();
    void _parsedObject(const json::Value& object);
    void _parsingDidEnd();
    void _parsingErrorOccurred(const Error& error);

    QByteArray json_;
    QString identifier_;
    int requestType_;
    int responseType_;
    QUrl URL_;
    int deliveryOptions_;
    DelegatePointer<BXTwitterParserDelegate> delegate_;
    std::optional<json::Array> parsedObjects_;
};
