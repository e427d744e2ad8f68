#pragma once
// Reads a multipart/form-data body as a server would, with GMime, a real MIME parser, so that the
// tests check the form request against an outside reading of the format and not against itself.
//
//   const auto parts = MultipartFormParser::parse(request.header("Content-Type"), request.body);
//   ASSERT_TRUE(parts);
//   EXPECT_EQ(parts->at(0).name, "caption");
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FormPart {
    std::string name;        // the Content-Disposition's name
    std::string fileName;    // its filename, empty for a text field
    std::string contentType; // the part's Content-Type header as sent, empty when there is none
    std::string bytes;       // the content, byte for byte

    bool operator==(const FormPart&) const = default;
};

class MultipartFormParser {
public:
    // The parts of body sent with the Content-Type header value contentType; nothing when the
    // parser does not read it as a multipart body.
    static std::optional<std::vector<FormPart>> parse(const std::string& contentType,
                                                      const std::string& body);
};

} // namespace testsupport
