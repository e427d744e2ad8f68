#pragma once
// Link text for labels that show rich text (HyperlinkTextField): the whole text becomes one link
// to the URL, blue and underlined.
#include <QString>
#include <QUrl>

namespace AttributedStringHyperlink {

// The text as one HTML link to url; the text and the address are escaped, so neither can add
// markup of its own.
QString hyperlinkFromString(const QString& text, const QUrl& url);

} // namespace AttributedStringHyperlink
