// The table of image types: identifier, extensions, readable name and whether it is written.
// Camera raw types share the generic raw identifier as their parent; each maker's identifier
// comes from its extension.
#include "platform/image/UniformType.h"

#include <array>

namespace UniformType {
namespace {

struct TypeEntry {
    const char* identifier;
    const char* name;
    // A null value marks a camera raw type, which isCameraRaw and forReaderFormat rely on.
    const char* readerFormat; // the reader's format name, or null for camera raw types
    // entryForExtension compares against a lower-cased extension, so the extensions here must be
    // lower case.
    const char* extensions;   // space separated, the preferred one first
    bool writable;
};

// Writable types first, in save-panel order.
const std::array kTypeTable = {
    TypeEntry{"public.jpeg", "JPEG image", "jpeg", "jpg jpeg jpe", true},
    TypeEntry{"public.png", "PNG image", "png", "png", true},
    TypeEntry{"public.tiff", "TIFF image", "tiff", "tiff tif", true},
    TypeEntry{"com.microsoft.bmp", "Windows bitmap image", "bmp", "bmp", true},
    TypeEntry{"public.jpeg-2000", "JPEG 2000 image", "jpeg2000", "jp2 j2k", true},
    TypeEntry{"com.ilm.openexr-image", "OpenEXR image", "openexr", "exr", true},
    TypeEntry{"com.compuserve.gif", "GIF image", "gif", "gif", false},
    TypeEntry{"com.adobe.photoshop-image", "Photoshop image", "psd", "psd", false},
    TypeEntry{"com.truevision.tga-image", "TGA image", "targa", "tga", false},
    TypeEntry{"org.webmproject.webp", "WebP image", "webp", "webp", false},
    TypeEntry{"public.heic", "HEIF image", "heif", "heic heif", false},
    TypeEntry{"com.microsoft.ico", "Windows icon image", "ico", "ico", false},
    TypeEntry{"public.radiance", "Radiance image", "hdr", "hdr", false},
    TypeEntry{"public.pbm", "Portable bitmap image", "pnm", "ppm pgm pbm pnm", false},
    TypeEntry{"com.sgi.sgi-image", "SGI image", "sgi", "sgi rgb", false},
    TypeEntry{"com.kodak.cineon-image", "Cineon image", "cineon", "cin", false},
    TypeEntry{"org.smpte.dpx", "DPX image", "dpx", "dpx", false},
    TypeEntry{"com.adobe.raw-image", "Digital negative", nullptr, "dng", false},
    TypeEntry{"com.nikon.raw-image", "Nikon raw image", nullptr, "nef", false},
    TypeEntry{"com.nikon.nrw-raw-image", "Nikon raw image", nullptr, "nrw", false},
    TypeEntry{"com.canon.crw-raw-image", "Canon raw image", nullptr, "crw", false},
    TypeEntry{"com.canon.cr2-raw-image", "Canon raw image", nullptr, "cr2", false},
    TypeEntry{"com.canon.cr3-raw-image", "Canon raw image", nullptr, "cr3", false},
    TypeEntry{"com.olympus.raw-image", "Olympus raw image", nullptr, "orf", false},
    TypeEntry{"com.panasonic.raw-image", "Panasonic raw image", nullptr, "raw", false},
    TypeEntry{"com.panasonic.rw2-raw-image", "Panasonic raw image", nullptr, "rw2", false},
    TypeEntry{"com.pentax.raw-image", "Pentax raw image", nullptr, "pef ptx", false},
    TypeEntry{"com.hasselblad.3fr-raw-image", "Hasselblad raw image", nullptr, "3fr", false},
    TypeEntry{"com.epson.raw-image", "Epson raw image", nullptr, "erf", false},
    TypeEntry{"com.fuji.raw-image", "Fujifilm raw image", nullptr, "raf", false},
    TypeEntry{"com.leica.rwl-raw-image", "Leica raw image", nullptr, "rwl", false},
    TypeEntry{"com.konicaminolta.raw-image", "Minolta raw image", nullptr, "mrw", false},
    TypeEntry{"com.leafamerica.raw-image", "Leaf raw image", nullptr, "mos", false},
    TypeEntry{"com.sony.arw-raw-image", "Sony raw image", nullptr, "arw", false},
    TypeEntry{"com.sony.raw-image", "Sony raw image", nullptr, "srf", false},
    TypeEntry{"com.sony.sr2-raw-image", "Sony raw image", nullptr, "sr2", false},
    TypeEntry{"com.samsung.raw-image", "Samsung raw image", nullptr, "srw", false},
};

QStringList extensionsOf(const TypeEntry& entry)
{
    // Splits on single spaces only, so a doubled space would yield an empty extension.
    return QString::fromLatin1(entry.extensions).split(u' ');
}

const TypeEntry* entryForIdentifier(const QString& identifier)
{
    // Linear search; the first entry with an equal identifier wins.
    for (const TypeEntry& entry : kTypeTable)
        if (identifier == QLatin1String(entry.identifier))
            return &entry;
    return nullptr;
}

const TypeEntry* entryForExtension(const QString& extension)
{
    // Matching ignores case. The first entry in table order that lists the extension wins, so no
    // extension should appear twice.
    const QString lower = extension.toLower();
    for (const TypeEntry& entry : kTypeTable)
        if (extensionsOf(entry).contains(lower))
            return &entry;
    return nullptr;
}

} // namespace

QString forExtension(const QString& extension)
{
    const TypeEntry* entry = entryForExtension(extension);
    // An unknown extension gives a null QString rather than a fallback type.
    return entry ? QString::fromLatin1(entry->identifier) : QString();
}

QString forReaderFormat(const QString& readerFormat, const QString& extension)
{
    // The raw reader covers every maker, so the extension picks the type, and only among camera
    // raw entries. For example, ("raw", "nef") gives com.nikon.raw-image, while ("raw", "jpg")
    // gives cameraRaw because the JPEG entry has a reader format.
    if (readerFormat == QLatin1String("raw")) {
        const TypeEntry* entry = entryForExtension(extension);
        return entry && !entry->readerFormat ? QString::fromLatin1(entry->identifier) : cameraRaw;
    }
    // Other readers are matched by format name, with the camera raw entries skipped. For example,
    // "jpeg" gives public.jpeg.
    for (const TypeEntry& entry : kTypeTable)
        if (entry.readerFormat && readerFormat == QLatin1String(entry.readerFormat))
            return QString::fromLatin1(entry.identifier);
    return image;
}

bool isCameraRaw(const QString& typeIdentifier)
{
    // The generic raw identifier is not in the table, so it is tested before the lookup.
    if (typeIdentifier == cameraRaw)
        return true;
    const TypeEntry* entry = entryForIdentifier(typeIdentifier);
    return entry && !entry->readerFormat;
}

QStringList writableTypes()
{
    QStringList types;
    // Table order is kept, which puts the six writable types first, in save-panel order.
    for (const TypeEntry& entry : kTypeTable)
        if (entry.writable)
            types << QString::fromLatin1(entry.identifier);
    return types;
}

bool isWritable(const QString& typeIdentifier)
{
    const TypeEntry* entry = entryForIdentifier(typeIdentifier);
    return entry && entry->writable;
}

QString preferredExtension(const QString& typeIdentifier)
{
    const TypeEntry* entry = entryForIdentifier(typeIdentifier);
    // The first listed extension is returned. For example, public.tiff gives "tiff" and
    // public.jpeg gives "jpg".
    return entry && entry->writable ? extensionsOf(*entry).first() : QString();
}

QString displayName(const QString& typeIdentifier)
{
    if (typeIdentifier == cameraRaw)
        return QStringLiteral("Camera raw image");
    const TypeEntry* entry = entryForIdentifier(typeIdentifier);
    // Unknown identifiers are shown as they are rather than as an empty name.
    return entry ? QString::fromLatin1(entry->name) : typeIdentifier;
}

} // namespace UniformType
