#pragma once
// A stand-in for the photo host on 127.0.0.1 over TLS (a certificate of the test authority).
// POST /2/upload.json behaves like the host: the multipart body is read with GMime, the
// application's "key" and a "media" part are required, and the OAuth echo is checked the way the
// host checks it, by handing "X-Auth-Service-Provider" and "X-Verify-Credentials-Authorization"
// to the service (checkEcho, the Twitter fake's). It answers {"id": ..., "url": ...}, or
// {"errors": [{"code": ..., "message": ...}]} with the status of the error. A reply the test
// enqueued on server() comes first.
#include "support/net/MultipartFormParser.h"
#include "support/net/ScriptedServer.h"

#include <functional>
#include <mutex>
#include <optional>

namespace testsupport {

class ImageHostFake {
public:
    static inline const std::string apiKey = "fake-image-host-key";
    static inline const std::string photoID = "1lacuz";
    static inline const std::string uploadPath = "/2/upload.json";

    // Nothing when the echo passes, else the service's refusal.
    using EchoCheck = std::function<std::optional<std::string>(const std::string& provider,
                                                               const std::string& authorization)>;

    explicit ImageHostFake(EchoCheck checkEcho);

    ScriptedServer& server() { return server_; }
    // The host's base address, and the address of the photo it makes public.
    std::string baseURL() const;
    std::string photoURL() const;

    struct Upload {
        std::vector<FormPart> parts;
        std::string provider;
        std::string echo;

        // The content of the first part called name; empty when there is none.
        std::string field(const std::string& name) const;
        const FormPart* part(const std::string& name) const;
    };
    // The uploads the host accepted.
    std::vector<Upload> uploads() const;

private:
    ServerScript upload(const RecordedRequest& request);

    EchoCheck checkEcho_;
    ScriptedServer server_;
    mutable std::mutex mutex_;
    std::vector<Upload> uploads_;
};

} // namespace testsupport
