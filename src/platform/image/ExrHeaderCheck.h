// A look at an OpenEXR file's headers before the decoder reads them: the decoder sets aside as
// much memory as an attribute says it holds before reading it, so a tiny damaged file could make
// it ask for gigabytes.
#pragma once

#include <QString>

namespace ExrHeaderCheck {

// True when the file is an OpenEXR file one of whose header attributes claims more bytes than the
// file has left; false for any other file.
bool claimsMoreThanTheFileHolds(const QString& path);

} // namespace ExrHeaderCheck
