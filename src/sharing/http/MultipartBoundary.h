#pragma once
// The boundary of a multipart form body. It is the fixed "0xKhTmLbOuNdArY" unless some content
// of the form holds "--" and the boundary: a caption or a photo could then end a part early or
// start one of its own. In that case the boundary is lengthened by random letters and digits
// until no content holds it. Files are read in pieces, never whole.
#include <QByteArray>
#include <QList>
#include <QStringList>

class MultipartBoundary {
public:
    static inline const QByteArray fixed = QByteArrayLiteral("0xKhTmLbOuNdArY");

    // The boundary for a body holding the blocks (values and data, as they will be sent) and the
    // files at paths (an unreadable file counts as holding nothing).
    static QByteArray choose(const QList<QByteArray>& blocks, const QStringList& paths);
    // Whether the file at path holds needle.
    static bool fileHolds(const QString& path, const QByteArray& needle);
};
