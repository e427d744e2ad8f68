// The checks made on a picture file's path before anything opens it: it must exist, be a regular
// file once links are followed (a pipe, socket or device could block a reader for good or feed it
// without end) and be readable; an OpenEXR file's headers must fit in it.
#pragma once

#include <QString>

namespace PhotoFileCheck {

// Empty when the path names a readable regular file; otherwise the message saying what it is.
QString problemWith(const QString& path);

} // namespace PhotoFileCheck
