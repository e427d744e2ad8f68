#pragma once
// Reads the service's REST replies, XML of the form
//
//   <rsp stat="ok"><user id="12@N01"><username>ann</username></user></rsp>
//
// into nested maps: an element is a map of its attributes (text values), its child elements by
// name (a map, or a list of maps when the name comes more than once) and its own text under
// "_text" (left out when it is only white space). The reply's map is the rsp element's:
// {"stat": "ok", "user": {"id": "12@N01", "username": {"_text": "ann"}}}.
//
// A reply with stat="fail" stands for the service's error (<err code="98" msg="..."/>). Documents
// with a type declaration, deeper than 256 levels or malformed are refused with a clear error.
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace FlickrRESTReply {

// The element tree of any XML document's root element; nothing, with the reason, when the
// document cannot be read.
std::optional<QVariantMap> elementTree(const QByteArray& xml, QString& problem,
                                       QString* rootName = nullptr);

// The content of a successful reply; nothing, with the service's error or a faulty-reply error.
std::optional<QVariantMap> read(const QByteArray& body, Error& error);

} // namespace FlickrRESTReply
