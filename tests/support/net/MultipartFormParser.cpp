// MultipartFormParser: the body is given to GMime as a MIME entity (its Content-Type header, an
// empty line, the body) and each part's content is written out undecoded, as no part carries a
// transfer encoding.
#include "support/net/MultipartFormParser.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace testsupport {
namespace {

// unique_ptr deleter that drops the GObject reference GMime's constructors return to the caller.
struct ObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T> using Owned = std::unique_ptr<T, ObjectRelease>;

// g_mime_init runs once per process even when several threads parse at once.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// GMime gives null for absent parameters and headers; these become empty strings so FormPart
// compares as plain values.
std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

// Writes the part's content wrapper into a memory stream and copies its bytes out; a part with no
// content gives an empty string.
std::string contentOf(GMimePart* part)
{
    GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
    if (!wrapper)
        return {};
    const Owned<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(wrapper, out.get());
    // The byte array belongs to the memory stream, so it is copied before out releases the stream.
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

FormPart formPart(GMimeObject* object)
{
    FormPart part;
    if (GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(object)) {
        part.name = text(g_mime_content_disposition_get_parameter(disposition, "name"));
        part.fileName = text(g_mime_content_disposition_get_parameter(disposition, "filename"));
    }
    part.contentType = text(g_mime_object_get_header(object, "Content-Type"));
    // Only leaf parts carry content; a nested multipart keeps its name and type with empty bytes.
    if (GMIME_IS_PART(object))
        part.bytes = contentOf(GMIME_PART(object));
    return part;
}

} // namespace

std::optional<std::vector<FormPart>> MultipartFormParser::parse(const std::string& contentType,
                                                                const std::string& body)
{
    initialiseOnce();
    // The header line lets GMime read the boundary from contentType as it would from a real
    // message.
    const std::string entity = "Content-Type: " + contentType + "\r\n\r\n" + body;
    const Owned<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(entity.data(), entity.size()));
    const Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    const Owned<GMimeObject> root(g_mime_parser_construct_part(parser.get(), nullptr));
    if (!root || !GMIME_IS_MULTIPART(root.get()))
        return std::nullopt;
    GMimeMultipart* multipart = GMIME_MULTIPART(root.get());
    std::vector<FormPart> parts;
    // Parts are returned in the order they appear in the body.
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
        parts.push_back(formPart(g_mime_multipart_get_part(multipart, i)));
    return parts;
}

} // namespace testsupport
