// BXTwitterTouchJSONParser: a body the reader cannot take is reported as a failure rather than as
// an empty success, so the caller never mistakes a broken reply for "nothing new".
#include "sharing/twitter/BXTwitterTouchJSONParser.h"

#include "sharing/json/Object.h"
#include "sharing/json/PJSONDeserializer.h"

// The parser is a temporary: its constructor parses and calls the delegate, and nothing is kept
// once this returns.
void BXTwitterTouchJSONParser::parserWithJSON(const QByteArray& json,
                                              BXTwitterParserDelegate* delegate,
                                              const QString& identifier, int requestType,
                                              int responseType, const QUrl& URL,
                                              int deliveryOptions)
{
    [[maybe_unused]] const BXTwitterTouchJSONParser parser(json, delegate, identifier, requestType,
                                                           responseType, URL, deliveryOptions);
}

BXTwitterTouchJSONParser::BXTwitterTouchJSONParser(const QByteArray& json,
                                                   BXTwitterParserDelegate* delegate,
                                                   const QString& identifier, int requestType,
                                                   int responseType, const QUrl& URL,
                                                   int deliveryOptions)
    : json_(json), identifier_(identifier), requestType_(requestType), responseType_(responseType),
      URL_(URL), deliveryOptions_(deliveryOptions), delegate_(delegate)
{
    // The list exists only with deliverAllAtEnd; otherwise it stays empty and the delegate gets no
    // list at the end.
    if (deliveryOptions_ & deliverAllAtEnd)
        parsedObjects_.emplace();
    // Bodies no longer than shortBodyLength are matched as plain texts instead of being
    // deserialized.
    if (json_.size() > shortBodyLength)
        parseJSON();
    else
        parseShortBody();
}

void BXTwitterTouchJSONParser::parseJSON()
{
    Error error;
    const std::optional<json::Value> result =
        PJSONDeserializer::deserializer().deserialize(json_, &error);
    if (!result) {
        _parsingErrorOccurred(error);
        return;
    }
    // A top-level array is reported element by element: an array of two objects gives two calls, a
    // single object gives one.
    if (result->isArray()) {
        for (const json::Value& element : result->toArray())
            _parsedObject(element);
    } else {
        _parsedObject(*result);
    }
    // Reached only after a successful read, so a failure never also reports success.
    _parsingDidEnd();
}

void BXTwitterTouchJSONParser::parseShortBody()
{
    const QString text = QString::fromUtf8(json_);
    // Traced: [] gives no object; "ok" gives {ok: true}; true gives {friends: true}; any other
    // short text, false among them, gives {friends: false}.
    if (text != QLatin1String("[]")) {
        json::Object answer;
        if (text == QLatin1String("\"ok\""))
            answer.insert(QStringLiteral("ok"), true);
        else
            answer.insert(QStringLiteral("friends"), text == QLatin1String("true"));
        // Each object built here carries the request type, so the receiver can tell which call it
        // answers.
        answer.insert(QStringLiteral("source_api_request_type"), requestType_);
        _parsedObject(json::Value(std::move(answer)));
    }
    _parsingDidEnd();
}

void BXTwitterTouchJSONParser::_parsedObject(const json::Value& object)
{
    // Objects are collected for the end even when they are also handed over one by one.
    if (parsedObjects_)
        parsedObjects_->push_back(object);
    if (!(deliveryOptions_ & deliverEachWhenParsed))
        return;
    if (auto* delegate = delegate_.get())
        delegate->parsedObject(object, identifier_, responseType_);
}

void BXTwitterTouchJSONParser::_parsingDidEnd()
{
    // parsedObjects_ is handed over as it is, so without deliverAllAtEnd the delegate receives no
    // list.
    if (auto* delegate = delegate_.get())
        delegate->parsingSucceededForRequest(identifier_, responseType_, parsedObjects_);
}

void BXTwitterTouchJSONParser::_parsingErrorOccurred(const Error& error)
{
    if (auto* delegate = delegate_.get())
        delegate->parsingFailedForRequest(identifier_, responseType_, error);
}
