// AttributedStringHyperlink: an anchor element with the link's colour and underline inline, so the
// label's own style sheet cannot turn it back into plain text.
#include "kit/AttributedStringHyperlink.h"

QString AttributedStringHyperlink::hyperlinkFromString(const QString& text, const QUrl& url)
{
    return QStringLiteral(
               "<a href=\"%1\" style=\"color: #0000ff; text-decoration: underline;\">%2</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped());
}
