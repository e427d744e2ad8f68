// HttpReadStream: one coroutine reads the answer while a second writes the request, so a server
// that answers before the body is all sent (a refusal, a challenge) is heard at once. Both wait
// on one timer while the stream is not scheduled; scheduling cancels the wait. Errors of the
// writer are reported by the reader, which is the one that ends the exchange.
#include "platform/net/HttpReadStream.h"

#include "platform/net/HttpConnectionCache.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

// The largest piece of body written at once, and of answer read at once.
constexpr std::size_t kWriteChunkSize = 64 * 1024;
// Each body read grows available_ by this much for the parser to fill, and the part left unfilled
// is cut off again after the read.
constexpr std::size_t kReadChunkSize = 64 * 1024;

HttpResponseHead headOf(const http::response_header<>& header)
{
    HttpResponseHead head;
    // Beast stores the version as major times ten plus minor. For example, 11 splits into 1 and 1,
    // and a 200 answer with reason OK gives the status line "HTTP/1.1 200 OK".
    head.versionMajor = int(header.version() / 10);
    head.versionMinor = int(header.version() % 10);
    head.statusCode = int(header.result_int());
    head.statusLine =
        QStringLiteral("HTTP/%1.%2 %3 %4")
            .arg(head.versionMajor)
            .arg(head.versionMinor)
            .arg(head.statusCode)
            .arg(QString::fromLatin1(header.reason().data(), qsizetype(header.reason().size())));
    // Names and values are taken as Latin-1, so each byte off the wire becomes one character. The
    // fields keep the order in which the parsed header yields them.
    for (const auto& field : header) {
        head.headers.append(
            QString::fromLatin1(field.name_string().data(), qsizetype(field.name_string().size())),
            QString::fromLatin1(field.value().data(), qsizetype(field.value().size())));
    }
    return head;
}

bool isInterim(int status)
{
    // A 1xx answer other than 101 is interim: the real answer follows on the same connection, so
    // readResponseHead reads again. A 101 changes the protocol, so it counts as final.
    return status >= 100 && status < 200 && status != 101;
}

// A TLS peer that closes without saying goodbye, or a plain one that just closes.
bool isEndOfInput(const error_code& error)
{
    return error == asio::ssl::error::stream_truncated || error == asio::error::eof ||
           error == http::error::end_of_stream;
}

} // namespace

std::shared_ptr<HttpReadStream> HttpReadStream::create(asio::io_context& context, Settings settings)
{
    // Construction goes through create so that a shared_ptr always owns the stream. open, schedule
    // and close call shared_from_this, which needs that owner.
    return std::shared_ptr<HttpReadStream>(new HttpReadStream(context, std::move(settings)));
}

HttpReadStream::HttpReadStream(asio::io_context& context, Settings settings)
    : context_(context), settings_(std::move(settings)), wake_(context)
{
    // With its expiry at the maximum, the timer never fires on its own. A wait on it ends only
    // through cancel, from schedule or closeHere.
    wake_.expires_at(asio::steady_timer::time_point::max());
}

void HttpReadStream::setClient(std::weak_ptr<Client> client)
{
    // The mutex guards only client_: setClient may run on any thread while deliver reads client_
    // on the stream's thread.
    std::lock_guard lock(clientMutex_);
    client_ = std::move(client);
}

void HttpReadStream::open()
{
    // The coroutine captures a shared pointer to the stream, so the stream lives until run returns
    // even if every outside holder lets go. With detached, nothing about how run ended comes back
    // to the caller.
    asio::co_spawn(
        context_, [self = shared_from_this()] { return self->run(); }, asio::detached);
}

void HttpReadStream::schedule()
{
    // The flag is set before the cancel is dispatched. A coroutine woken by the cancel then sees
    // true and leaves its wait loop. If no coroutine is waiting at that moment, the next check in
    // waitUntilScheduled passes anyway.
    scheduled_ = true;
    asio::dispatch(context_, [self = shared_from_this()] { self->wake_.cancel(); });
}

void HttpReadStream::unschedule()
{
    // Nothing is cancelled here. A coroutine already past its check goes on until it next calls
    // waitUntilScheduled, and only then blocks.
    scheduled_ = false;
}

std::size_t HttpReadStream::read(char* buffer, std::size_t maxLength)
{
    // Bytes are taken from the front. For example, with 10 bytes held and maxLength 4, bytes 0 to
    // 3 are copied and the other 6 move to the front. With nothing held, or maxLength 0, the
    // result is 0.
    const std::size_t count = std::min(maxLength, available_.size());
    std::memcpy(buffer, available_.data(), count);
    available_.erase(available_.begin(), available_.begin() + std::ptrdiff_t(count));
    return count;
}

void HttpReadStream::close(bool mayReuseConnection)
{
    // The work moves to the stream's thread, where the coroutines touch connection_ and the flags.
    // dispatch runs it at once when the caller is already there.
    asio::dispatch(context_, [self = shared_from_this(), mayReuseConnection] {
        self->closeHere(mayReuseConnection);
    });
}

void HttpReadStream::closeHere(bool mayReuseConnection)
{
    // A second close does nothing, so close may be called more than once, including after an
    // error.
    if (closed_)
        return;
    closed_ = true;
    // With the client cleared, client_.lock() in deliver yields null, so no event reaches the
    // client after close.
    setClient({});
    // This wakes any coroutine blocked in waitUntilScheduled; each one then sees closed_ and
    // returns.
    wake_.cancel();
    if (!connection_)
        return;
    // Only an exchange that fully ended goes to the cache. Any other connection is closed, so a
    // later exchange never starts in the middle of this one's bytes.
    if (mayReuseConnection && connectionCanBeKept())
        HttpConnectionCache::shared().keep(settings_.connectionId, std::move(connection_));
    else
        connection_->close();
    connection_.reset();
}

bool HttpReadStream::connectionCanBeKept() const
{
    // Reuse needs all of these: a non-zero id, the whole answer read, the whole request written,
    // no error, and a parser that found keep-alive semantics.
    return settings_.connectionId != 0 && responseEnded_ && requestWritten_ && !error_ && parser_ &&
           parser_->keep_alive();
}

HttpConnection::Target HttpReadStream::target() const
{
    const HttpRequestMessage& message = settings_.message;
    return {message.url().host(), message.port(), message.usesTls(), settings_.validatesCertificate,
            settings_.proxy};
}

std::unique_ptr<HttpConnection::ResponseParser> HttpReadStream::newParser() const
{
    auto parser = std::make_unique<HttpConnection::ResponseParser>();
    parser->body_limit(
        std::numeric_limits<std::uint64_t>::max()); // no limit: a none here trips the parser
    // A head larger than 64 KB makes the header read fail with a parser error.
    parser->header_limit(64 * 1024);
    // For a HEAD request, skip tells the parser that no body follows the head, so is_done is true
    // as soon as the head is read.
    parser->skip(settings_.message.isHead());
    return parser;
}

asio::awaitable<void> HttpReadStream::waitUntilScheduled()
{
    // This is a loop because the flags must be checked again after every wake: a cancel may come
    // while the stream has already been unscheduled. The cancelled wait's error carries no meaning
    // and is dropped.
    while (!scheduled_ && !closed_) {
        error_code ignored;
        co_await wake_.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    }
}

asio::awaitable<void> HttpReadStream::deliver(Event event)
{
    // An event waits for scheduling, so an unscheduled stream stays silent; the event is held, not
    // dropped.
    co_await waitUntilScheduled();
    if (closed_)
        co_return;
    std::shared_ptr<Client> client;
    {
        std::lock_guard lock(clientMutex_);
        // The client is turned into a strong pointer, which keeps it alive during the callback.
        // The mutex is released before the call, so the callback may call setClient or close
        // without blocking on it.
        client = client_.lock();
    }
    if (client)
        client->handleStreamEvent(*this, event);
}

asio::awaitable<void> HttpReadStream::run()
{
    // self keeps the stream alive across every suspension of run.
    auto self = shared_from_this();
    co_await waitUntilScheduled();
    if (closed_ || !co_await connect())
        co_return;
    co_await deliver(Event::OpenCompleted);
    if (closed_)
        co_return;
    // When the connection hands back an answer it has already read (a proxy's refusal), that
    // answer is this exchange's response. No request goes out, and requestWritten_ is set so that
    // connectionCanBeKept can still pass.
    parser_ = connection_->takeProxyRefusal();
    if (parser_) {
        requestWritten_ = true;
    } else {
        parser_ = newParser();
        // The writer runs beside the reader, so an early answer is read while the body is still
        // being sent.
        asio::co_spawn(
            context_, [self] { return self->writeRequest(); }, asio::detached);
        if (!co_await readResponseHead())
            co_return;
    }
    // head_ is filled only here, after any interim answers have been passed over.
    head_ = headOf(parser_->get());
    if (!co_await readResponseBody())
        co_return;
    // This is set before the end event. writeBody, if still sending, then stops at its next chunk,
    // and connectionCanBeKept can pass.
    responseEnded_ = true;
    co_await deliver(Event::EndEncountered);
}

asio::awaitable<bool> HttpReadStream::connect()
{
    // With a non-zero id, a kept connection to the same target is taken from the cache. Id 0
    // always gets a new connection.
    connection_ =
        settings_.connectionId
            ? HttpConnectionCache::shared().take(settings_.connectionId, target(), context_)
            : nullptr;
    // failReading uses this flag to report a kept connection that the server had closed as lost,
    // not as a protocol error.
    reused_ = connection_ != nullptr;
    if (!connection_)
        connection_ = std::make_shared<HttpConnection>(context_, target());
    // A new connection, or a kept one whose tunnel the proxy refused last time.
    if (connection_->needsOpening()) {
        // The local copy keeps the connection alive while open is awaited, even if a close resets
        // connection_ meanwhile.
        const auto connection = connection_;
        auto failure = co_await connection->open(settings_.proxyAuthorization);
        // A close during opening ends the exchange quietly, with no error event.
        if (closed_)
            co_return false;
        if (failure) {
            co_await fail(*failure);
            co_return false;
        }
    }
    connection_->countUse();
    co_return true;
}

asio::awaitable<void> HttpReadStream::writeRequest()
{
    auto self = shared_from_this();
    const auto& body = settings_.body;
    // Absolute form is used only for plain http through an HTTP proxy. https through a proxy goes
    // through a CONNECT tunnel, where the proxy never reads this head.
    const bool absoluteForm =
        settings_.proxy.type == ProxySettings::Type::Http && !settings_.message.usesTls();
    HttpRequestMessage message = settings_.message;
    // The credentials go in the head only when the proxy reads it. For a tunnel they went on the
    // CONNECT.
    if (absoluteForm && !settings_.proxyAuthorization.isEmpty())
        message.setHeader(QStringLiteral("Proxy-Authorization"), settings_.proxyAuthorization);
    // With no body source, bodyLength is empty: a Content-Length field the caller set goes out as
    // 0, and none is added otherwise. A 5-byte source gives 5.
    const std::string head =
        message.serialiseHead(absoluteForm, body ? std::optional(body->length()) : std::nullopt);
    // The head is built at once but written only once the stream is scheduled.
    co_await waitUntilScheduled();
    // Held here, so that a close while a write is under way cannot destroy the connection.
    const auto connection = connection_;
    if (closed_ || !connection)
        co_return;
    // A write error is stored, not reported. The reader's read then fails, and failReading reports
    // writeFailure_ in place of the read error.
    if (const error_code error = co_await connection->write(asio::buffer(head))) {
        writeFailure_ = StreamError::fromErrorCode(error);
        co_return;
    }
    // requestWritten_ stays false when the body was cut short, which keeps the connection out of
    // the cache.
    requestWritten_ = !body || co_await writeBody(connection);
}

asio::awaitable<bool> HttpReadStream::writeBody(std::shared_ptr<HttpConnection> connection)
{
    std::vector<char> chunk(kWriteChunkSize);
    // Exactly length() bytes are sent, matching the announced Content-Length. For example, a 150
    // KB body goes as writes of 64, 64 and 22 KB.
    std::uint64_t remaining = settings_.body->length();
    while (remaining > 0) {
        co_await waitUntilScheduled();
        // responseEnded_ stops the sending once the whole answer has been read, for example a
        // refusal sent before the body was done.
        if (closed_ || responseEnded_)
            co_return false;
        const std::int64_t count = settings_.body->read(
            chunk.data(), std::size_t(std::min<std::uint64_t>(chunk.size(), remaining)));
        if (count <= 0) {
            // The reader is waiting for an answer that cannot come: stop it with this reason.
            writeFailure_ = StreamError::protocol(
                StreamError::BodyUnreadable, QStringLiteral("The request body could not be read"));
            connection->close();
            co_return false;
        }
        if (const error_code error =
                co_await connection->write(asio::buffer(chunk.data(), std::size_t(count)))) {
            writeFailure_ = StreamError::fromErrorCode(error);
            co_return false;
        }
        // The count rises only after each completed write. It is atomic because bytesWritten may
        // be called from any thread.
        bytesWritten_ += std::uint64_t(count);
        remaining -= std::uint64_t(count);
    }
    co_return true;
}

asio::awaitable<bool> HttpReadStream::readResponseHead()
{
    // The local copy keeps the connection alive through each awaited read, even if a close resets
    // connection_.
    const auto connection = connection_;
    for (;;) {
        co_await waitUntilScheduled();
        if (closed_)
            co_return false;
        error_code error = co_await connection->readHeader(*parser_);
        // A TLS peer that closes before any answer byte is treated as a plain close. failReading
        // then reports it as closed before answering or, on a reused connection, as lost.
        if (error == asio::ssl::error::stream_truncated && !parser_->got_some())
            error = http::error::end_of_stream;
        if (error) {
            co_await failReading(error);
            co_return false;
        }
        if (!isInterim(parser_->get().result_int()))
            co_return true;
        // Each head needs a fresh parser, so after an interim answer such as 100 the final answer
        // is parsed from the start.
        parser_ = newParser();
    }
}

asio::awaitable<bool> HttpReadStream::readResponseBody()
{
    const auto connection = connection_;
    // For a HEAD answer or an empty body the parser is already done, and the loop does not run.
    while (!parser_->is_done()) {
        co_await waitUntilScheduled();
        if (closed_)
            co_return false;
        // The parser writes the body straight after the bytes not yet taken.
        const std::size_t kept = available_.size();
        // For example, with 10 bytes not yet taken, available_ grows to 65546 and the parser fills
        // from byte 10. After a 1000-byte read, the remaining size is 64536, so available_ is cut
        // back to 10 + 65536 - 64536 = 1010.
        available_.resize(kept + kReadChunkSize);
        auto& body = parser_->get().body();
        body.data = available_.data() + kept;
        body.size = kReadChunkSize;
        error_code error = co_await connection->readSome(*parser_);
        available_.resize(kept + kReadChunkSize - parser_->get().body().size);
        // need_buffer only means the 64 KB window is full: the bytes are offered and the loop
        // reads again.
        if (error == http::error::need_buffer)
            error = {};
        // For an answer that the closing of the connection ends, put_eof overwrites error: it is
        // cleared when the body is complete, and otherwise becomes a partial-message error.
        if (error && isEndOfInput(error) && parser_->need_eof())
            parser_->put_eof(error);
        if (error) {
            co_await failReading(error);
            co_return false;
        }
        co_await offerAvailableBytes();
    }
    // This is false after a close during the last offer, so run sends no end event.
    co_return !closed_;
}

asio::awaitable<void> HttpReadStream::offerAvailableBytes()
{
    // The bytes are offered again and again while the client keeps taking them.
    while (!available_.empty() && !closed_) {
        const std::size_t before = available_.size();
        co_await deliver(Event::HasBytesAvailable);
        if (available_.size() == before)
            co_return; // the client takes no more now: these bytes are offered again with the next
        if (!available_.empty())
            co_await asio::post(context_, asio::use_awaitable);
    }
}

asio::awaitable<void> HttpReadStream::failReading(error_code error)
{
    if (closed_)
        co_return;
    // A write failure comes first because it is the real cause. For example, an unreadable body
    // closes the connection, and the reader then fails on that close.
    if (writeFailure_)
        co_await fail(*writeFailure_);
    else if (error != http::error::end_of_stream)
        co_await fail(StreamError::fromErrorCode(error));
    else if (reused_) // a kept-alive connection that the server had already closed: worth a new one
        co_await fail(StreamError(StreamError::Category::Lost, Error::fromErrno(ENOTCONN)));
    else
        co_await fail(StreamError::protocol(
            StreamError::ClosedBeforeAnswering,
            QStringLiteral("The server closed the connection without answering")));
}

asio::awaitable<void> HttpReadStream::fail(StreamError error)
{
    // error_ is set before the event so the client can read it through error() while handling it.
    // Closing the connection also ends the other coroutine's pending read or write.
    error_ = std::move(error);
    if (connection_)
        connection_->close();
    co_await deliver(Event::ErrorOccurred);
}
