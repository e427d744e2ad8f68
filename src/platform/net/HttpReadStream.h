#pragma once
// One HTTP exchange, seen as a stream of response bytes: the request goes out (its body pulled
// from a BodySource in writes of at most 64 KB, counted as each write completes) while the answer
// is read. The client hears four events on the stream's thread: the connection is open, body bytes
// are available, an error occurred, the response has ended. The body comes de-chunked but never
// content-decoded; interim 1xx answers are passed over; a HEAD answer has no body.
//
// A stream that is not scheduled does nothing: it neither reads nor writes nor reports, which is
// how a request is held off the network. Streams given the same connection id take turns on one
// kept-alive connection (HttpConnectionCache); id 0 keeps a connection to itself. The proxy's
// credentials, when given, go to the HTTP proxy alone: in the request's head when the proxy
// forwards it, on the CONNECT when it tunnels to an https server.
//
//   auto stream = HttpReadStream::create(context, {message, body, true, ProxySettings::direct(),
//   7}); stream->setClient(client); stream->schedule(); stream->open();
#include "platform/net/BodySource.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/HttpRequestMessage.h"
#include "platform/net/HttpResponseHead.h"
#include "platform/net/ProxySettings.h"
#include "platform/net/StreamError.h"

#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class HttpReadStream : public std::enable_shared_from_this<HttpReadStream> {
public:
    enum class Event { OpenCompleted, HasBytesAvailable, ErrorOccurred, EndEncountered };

    class Client {
    public:
        virtual ~Client() = default;
        virtual void handleStreamEvent(HttpReadStream& stream, Event event) = 0;
    };

    struct Settings {
        HttpRequestMessage message;
        std::shared_ptr<BodySource> body;
        bool validatesCertificate = true;
        ProxySettings proxy;
        std::uint64_t connectionId = 0;
        QString proxyAuthorization; // the Proxy-Authorization value, if any
    };

    static std::shared_ptr<HttpReadStream> create(boost::asio::io_context& context,
                                                  Settings settings);
    HttpReadStream(const HttpReadStream&) = delete;
    HttpReadStream& operator=(const HttpReadStream&) = delete;

    // Any thread. The client is held weakly and kept alive while it hears an event.
    void setClient(std::weak_ptr<Client> client);
    // Starts the exchange (on the stream's thread; returns at once).
    void open();
    void schedule();
    void unschedule();
    bool isScheduled() const { return scheduled_; }

    // On the stream's thread.
    const HttpResponseHead* responseHead() const { return head_ ? &*head_ : nullptr; }
    bool hasBytesAvailable() const { return !available_.empty(); }
    // Takes up to maxLength of the body bytes received so far; the count taken.
    std::size_t read(char* buffer, std::size_t maxLength);
    const std::optional<StreamError>& error() const { return error_; }
    // True when the exchange ran over a connection that an earlier exchange had used.
    bool reusedConnection() const { return reused_; }
    // True once any byte of an answer has arrived.
    bool receivedResponseBytes() const
    {
        return head_.has_value() || (parser_ && parser_->got_some());
    }

    // Any thread: request body bytes written so far.
    std::uint64_t bytesWritten() const { return bytesWritten_; }
    // Any thread. Ends the stream; with mayReuseConnection, a connection whose exchange ended
    // cleanly and may be kept alive goes back to the cache under the stream's id.
    void close(bool mayReuseConnection);
    boost::asio::io_context& context() const { return context_; }

private:
    HttpReadStream(boost::asio::io_context& context, Settings settings);

    boost::asio::awaitable<void> run();
    boost::asio::awaitable<bool> connect();
    boost::asio::awaitable<void> writeRequest();
    boost::asio::awaitable<bool> writeBody(std::shared_ptr<HttpConnection> connection);
    boost::asio::awaitable<bool> readResponseHead();
    boost::asio::awaitable<bool> readResponseBody();
    boost::asio::awaitable<void> offerAvailableBytes();
    boost::asio::awaitable<void> deliver(Event event);
    boost::asio::awaitable<void> fail(StreamError error);
    boost::asio::awaitable<void> failReading(boost::system::error_code error);
    boost::asio::awaitable<void> waitUntilScheduled();
    std::unique_ptr<HttpConnection::ResponseParser> newParser() const;
    HttpConnection::Target target() const;
    bool connectionCanBeKept() const;
    void closeHere(bool mayReuseConnection);

    boost::asio::io_context& context_;
    Settings settings_;
    boost::asio::steady_timer wake_;
    std::shared_ptr<HttpConnection> connection_;
    std::unique_ptr<HttpConnection::ResponseParser> parser_;
    std::optional<HttpResponseHead> head_;
    std::vector<char> available_;
    std::optional<StreamError> error_;
    std::optional<StreamError> writeFailure_;
    bool reused_ = false;
    bool requestWritten_ = false;
    bool responseEnded_ = false;
    bool closed_ = false;
    std::atomic<bool> scheduled_{false};
    std::atomic<std::uint64_t> bytesWritten_{0};
    mutable std::mutex clientMutex_;
    std::weak_ptr<Client> client_;
};
