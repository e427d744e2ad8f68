// IPTC application records <-> the "{IPTC}" group of the image properties dictionary.
#pragma once

#include <exiv2/exiv2.hpp>

#include <QVariantMap>

namespace IptcConversion {

// Adds "{IPTC}" when the file has application records. Repeatable records become lists.
void read(const Exiv2::IptcData& iptc, QVariantMap& properties);

// Replaces the application records with the group's entries, one record per list element,
// stored as UTF-8.
void write(const QVariantMap& properties, Exiv2::IptcData& iptc);

} // namespace IptcConversion
