// ScriptedServer: one coroutine per connection on the server's io_context. Each wait for the
// client runs under a watchdog that closes the socket when its bound passes, and stop() closes
// every socket and stops the context, so nothing outlives the server.
#include "support/net/ScriptedServer.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace testsupport {
namespace {

namespace asio = boost::asio;
using asio::awaitable;
using asio::ip::tcp;
using boost::system::error_code;

// Makes an awaited operation store its error in error instead of throwing.
auto redirect(error_code& error)
{
    return asio::redirect_error(asio::use_awaitable, error);
}

// The timer's error, such as cancellation when the context stops, is ignored, so the sleep just
// ends.
awaitable<void> sleepFor(std::chrono::milliseconds duration)
{
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    error_code ignored;
    co_await timer.async_wait(redirect(ignored));
}

// Closes socket when the bound passes before the guarded wait ends.
class Watchdog {
public:
    // The timer starts now; destroying the Watchdog cancels it and the handler then sees an error,
    // so the socket closes only when the bound passed first. The socket must outlive the handler.
    Watchdog(tcp::socket& socket, std::chrono::milliseconds bound)
        : timer_(socket.get_executor(), bound)
    {
        timer_.async_wait([&socket](const error_code& error) {
            if (!error)
                socket.close();
        });
    }

private:
    asio::steady_timer timer_;
};

} // namespace

// State shared by the test's thread and the server's: fields under mutex are read by the test,
// while the asio objects are used on the server's thread after start.
struct ScriptedServer::State {
    // Concurrency hint 1: one thread runs the context, so coroutines never run at the same time.
    asio::io_context context{1};
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor{context};
    Options options;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<RecordedRequest> requests;
    // Queued scripts per path, each used once in order, taking precedence over that path's
    // handler.
    std::map<std::string, std::deque<ServerScript>> queues;
    std::map<std::string, Handler> handlers;
    // accepted numbers connections and is read by connectionCount; closed feeds
    // waitForClosedConnections.
    int accepted = 0;
    int closed = 0;
    bool stopped = false;

    // Sockets open now, closed by stop(); touched on the server's thread only.
    std::map<tcp::socket*, int> openSockets;

    void start();
    awaitable<void> acceptLoop();
    awaitable<void> serve(tcp::socket socket, int id);
    template <class Stream> awaitable<void> session(Stream& stream, tcp::socket& socket, int id);
    template <class Stream>
    awaitable<std::optional<RecordedRequest>> readRequest(Stream& stream, tcp::socket& socket,
                                                          std::string& buffer,
                                                          std::chrono::milliseconds idle, int id);
    template <class Stream>
    awaitable<bool> readBody(Stream& stream, tcp::socket& socket, std::string& buffer,
                             RecordedRequest& request);
    template <class Stream>
    awaitable<bool> perform(const ServerScript& script, Stream& stream, tcp::socket& socket,
                            const RecordedRequest& request);
    template <class Stream> awaitable<bool> send(const ServerScript& script, Stream& stream);
    awaitable<void> relay(tcp::socket& client, const std::string& target);
    awaitable<void> pump(tcp::socket& from, tcp::socket& to);
    awaitable<void> waitForClientToClose(tcp::socket& socket);
    ServerScript scriptFor(const RecordedRequest& request);
    void record(RecordedRequest request);
    void closeEverything();
};

// Loads the certificate chain and key from PEM memory, listens on a loopback port chosen by the
// system, then runs the context on its own thread; port() is valid from here.
void ScriptedServer::State::start()
{
    if (options.tls) {
        tls.emplace(asio::ssl::context::tls_server);
        tls->use_certificate_chain(asio::buffer(options.tls->certificatePem));
        tls->use_private_key(asio::buffer(options.tls->privateKeyPem), asio::ssl::context::pem);
    }
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.bind(endpoint);
    acceptor.listen();
    asio::co_spawn(context, acceptLoop(), asio::detached);
    thread = std::thread([this] { context.run(); });
}

awaitable<void> ScriptedServer::State::acceptLoop()
{
    for (;;) {
        error_code error;
        // Fails once stop closes the acceptor, which ends the loop.
        tcp::socket socket = co_await acceptor.async_accept(redirect(error));
        if (error)
            co_return;
        int id;
        {
            std::lock_guard lock(mutex);
            // Ids run 1, 2, ... in accept order and become RecordedRequest::connection.
            id = ++accepted;
        }
        asio::co_spawn(context, serve(std::move(socket), id), asio::detached);
    }
}

awaitable<void> ScriptedServer::State::serve(tcp::socket socket, int id)
{
    // The key is the socket held in this coroutine frame, so it stays valid until the erase below.
    openSockets[&socket] = id;
    if (tls) {
        asio::ssl::stream<tcp::socket&> stream(socket, *tls);
        error_code error;
        co_await stream.async_handshake(asio::ssl::stream_base::server, redirect(error));
        // A failed handshake ends the connection without a session, so nothing is recorded.
        if (!error)
            co_await session(stream, socket, id);
    } else {
        co_await session(socket, socket, id);
    }
    // Counted as closed however the session ended; waiters are woken.
    openSockets.erase(&socket);
    error_code ignored;
    socket.close(ignored);
    std::lock_guard lock(mutex);
    ++closed;
    changed.notify_all();
}

template <class Stream>
awaitable<void> ScriptedServer::State::session(Stream& stream, tcp::socket& socket, int id)
{
    std::string buffer;
    // The first request waits up to idleBound; each later one uses the previous script's idle
    // limit when it gives one.
    std::chrono::milliseconds idle = options.idleBound;
    for (;;) {
        std::optional<RecordedRequest> request =
            co_await readRequest(stream, socket, buffer, idle, id);
        if (!request)
            co_return;
        // Chosen before recording, so a test woken by record finds the queue entry already taken.
        const ServerScript script = scriptFor(*request);
        record(*request);
        // perform gives false when the connection must end, true to read another request.
        if (!co_await perform(script, stream, socket, *request))
            co_return;
        idle = script.idleLimit().value_or(options.idleBound);
    }
}

template <class Stream>
awaitable<std::optional<RecordedRequest>>
ScriptedServer::State::readRequest(Stream& stream, tcp::socket& socket, std::string& buffer,
                                   std::chrono::milliseconds idle, int id)
{
    error_code error;
    std::size_t headLength;
    {
        Watchdog watchdog(socket, idle);
        // async_read_until may read past the head; headLength ends at the blank line and the extra
        // bytes stay in buffer for the body or the next request.
        headLength = co_await asio::async_read_until(stream, asio::dynamic_buffer(buffer),
                                                     "\r\n\r\n", redirect(error));
    }
    RecordedRequest request;
    request.connection = id;
    if (error || !request.parseHead(std::string_view(buffer).substr(0, headLength)))
        co_return std::nullopt;
    buffer.erase(0, headLength);
    if (!co_await readBody(stream, socket, buffer, request))
        co_return std::nullopt;
    co_return request;
}

template <class Stream>
awaitable<bool> ScriptedServer::State::readBody(Stream& stream, tcp::socket& socket,
                                                std::string& buffer, RecordedRequest& request)
{
    const std::string lengthField = request.header("Content-Length");
    // Without Content-Length the body is taken as empty.
    std::size_t remaining = lengthField.empty() ? 0 : std::stoull(lengthField);
    // With bodyPieceSize each read takes at most that much after sleeping bodyPieceInterval,
    // slowing the upload; without it reads take up to 64 KiB.
    const std::size_t piece = options.bodyPieceSize ? options.bodyPieceSize : 64 * 1024;
    while (remaining > 0) {
        if (buffer.empty()) {
            if (options.bodyPieceSize)
                co_await sleepFor(options.bodyPieceInterval);
            // Never more than the body still needs, so a pipelined next request stays unread.
            buffer.resize(std::min(piece, remaining));
            error_code error;
            Watchdog watchdog(socket, options.idleBound);
            const std::size_t count =
                co_await stream.async_read_some(asio::buffer(buffer), redirect(error));
            buffer.resize(count);
            if (error)
                co_return false;
        }
        // With Content-Length 10 and 4 bytes left after the head, 4 are taken here and the
        // remaining 6 are read from the stream.
        const std::size_t taken = std::min(remaining, buffer.size());
        request.body.append(buffer, 0, taken);
        buffer.erase(0, taken);
        remaining -= taken;
    }
    co_return true;
}

// Queued scripts for the path come first; then its handler, called outside the lock so it may call
// back into the server; otherwise a 404 naming the path.
ServerScript ScriptedServer::State::scriptFor(const RecordedRequest& request)
{
    Handler handler;
    {
        std::lock_guard lock(mutex);
        const std::string path = request.path();
        if (auto queue = queues.find(path); queue != queues.end() && !queue->second.empty()) {
            ServerScript script = std::move(queue->second.front());
            queue->second.pop_front();
            return script;
        }
        if (auto found = handlers.find(path); found != handlers.end())
            handler = found->second;
    }
    return handler ? handler(request)
                   : ServerScript::respond(404, "no script for " + request.path());
}

void ScriptedServer::State::record(RecordedRequest request)
{
    std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
    changed.notify_all();
}

template <class Stream>
awaitable<bool> ScriptedServer::State::perform(const ServerScript& script, Stream& stream,
                                               tcp::socket& socket, const RecordedRequest& request)
{
    // A silence bound means no reply: wait, then end the connection.
    if (const auto bound = script.silenceBound()) {
        co_await sleepFor(*bound);
        co_return false;
    }
    if (script.delay().count() > 0)
        co_await sleepFor(script.delay());
    if (!co_await send(script, stream))
        co_return false;
    // After the reply, such as a CONNECT 200, the connection becomes a tunnel to target and ends
    // with it.
    if (script.relays()) {
        co_await relay(socket, request.target);
        co_return false;
    }
    // HalfClose shuts only the sending side, then waits for the client to close or idleBound to
    // pass.
    if (script.ending() == ServerScript::Ending::HalfClose) {
        error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        co_await waitForClientToClose(socket);
    }
    // Only KeepAlive lets the session read another request.
    co_return script.ending() == ServerScript::Ending::KeepAlive;
}

template <class Stream>
awaitable<bool> ScriptedServer::State::send(const ServerScript& script, Stream& stream)
{
    const std::string& bytes = script.bytes();
    // Without pieceSize the reply goes in one write; the max with 1 keeps the step nonzero, and an
    // empty reply writes nothing.
    const std::size_t piece =
        script.pieceSize() ? script.pieceSize() : std::max<std::size_t>(bytes.size(), 1);
    for (std::size_t offset = 0; offset < bytes.size(); offset += piece) {
        // interval is slept between pieces, never before the first.
        if (offset > 0 && script.interval().count() > 0)
            co_await sleepFor(script.interval());
        error_code error;
        co_await asio::async_write(
            stream, asio::buffer(bytes.data() + offset, std::min(piece, bytes.size() - offset)),
            redirect(error));
        if (error)
            co_return false;
    }
    co_return true;
}

awaitable<void> ScriptedServer::State::waitForClientToClose(tcp::socket& socket)
{
    char scratch[1024];
    error_code error;
    Watchdog watchdog(socket, options.idleBound);
    // Reads and discards until an error: end of stream when the client closes, or the watchdog's
    // close.
    while (!error)
        co_await socket.async_read_some(asio::buffer(scratch), redirect(error));
}

awaitable<void> ScriptedServer::State::relay(tcp::socket& client, const std::string& target)
{
    // target is host:port, split at the last colon.
    const auto colon = target.rfind(':');
    // Shared because the detached back-pump coroutine also holds the upstream socket.
    auto upstream = std::make_shared<tcp::socket>(context);
    error_code error;
    tcp::resolver resolver(context);
    const auto endpoints = co_await resolver.async_resolve(
        target.substr(0, colon), target.substr(colon + 1), redirect(error));
    if (!error)
        co_await asio::async_connect(*upstream, endpoints, redirect(error));
    if (error)
        co_return;
    // Registered with id 0 so stop() closes the upstream connection too.
    openSockets[upstream.get()] = 0;
    // The pump back to the client uses the client's socket: it must end before this frame does.
    auto backDone = std::make_shared<bool>(false);
    // A timer that never expires; cancel wakes the wait below.
    auto backFinished =
        std::make_shared<asio::steady_timer>(context, asio::steady_timer::time_point::max());
    asio::co_spawn(
        context,
        [this, upstream, &client, backDone, backFinished]() -> awaitable<void> {
            co_await pump(*upstream, client);
            *backDone = true;
            backFinished->cancel();
        },
        asio::detached);
    // Client to upstream runs in this frame; when it ends, upstream is closed so the back pump
    // fails and finishes.
    co_await pump(client, *upstream);
    openSockets.erase(upstream.get());
    upstream->close(error);
    // The flag is checked before each wait, so a cancel that came before any wait cannot leave
    // this frame waiting forever.
    while (!*backDone)
        co_await backFinished->async_wait(redirect(error));
}

awaitable<void> ScriptedServer::State::pump(tcp::socket& from, tcp::socket& to)
{
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        error_code error;
        std::size_t count;
        {
            // Only the reading side is watched; a tunnel idle past idleBound is closed.
            Watchdog watchdog(from, options.idleBound);
            count = co_await from.async_read_some(asio::buffer(chunk), redirect(error));
        }
        if (!error)
            co_await asio::async_write(to, asio::buffer(chunk.data(), count), redirect(error));
        if (error) {
            // One side is done: end the other, so its pump ends too.
            to.shutdown(tcp::socket::shutdown_send, error);
            co_return;
        }
    }
}

// Runs on the server's thread, the only one touching openSockets; closing makes pending operations
// fail, and stopping the context lets run() return so join ends.
void ScriptedServer::State::closeEverything()
{
    error_code ignored;
    acceptor.close(ignored);
    for (auto& [socket, id] : openSockets)
        socket->close(ignored);
    context.stop();
}

ScriptedServer::ScriptedServer() : ScriptedServer(Options{})
{
}

ScriptedServer::ScriptedServer(Options options) : state_(std::make_unique<State>())
{
    // start reads options, so they are set first.
    state_->options = options;
    state_->start();
}

ScriptedServer::~ScriptedServer()
{
    // Joins the thread before State is freed, so no coroutine outlives it.
    stop();
}

void ScriptedServer::stop()
{
    {
        std::lock_guard lock(state_->mutex);
        // Only the first call proceeds; later calls, including the destructor after an explicit
        // stop, return at once.
        if (std::exchange(state_->stopped, true))
            return;
    }
    // Posted rather than called so closing happens on the server's thread; join then waits for
    // run() to return.
    asio::post(state_->context, [state = state_.get()] { state->closeEverything(); });
    state_->thread.join();
}

void ScriptedServer::enqueue(const std::string& path, ServerScript script)
{
    std::lock_guard lock(state_->mutex);
    state_->queues[path].push_back(std::move(script));
}

void ScriptedServer::on(const std::string& path, Handler handler)
{
    std::lock_guard lock(state_->mutex);
    state_->handlers[path] = std::move(handler);
}

unsigned short ScriptedServer::port() const
{
    return state_->acceptor.local_endpoint().port();
}

std::string ScriptedServer::url(const std::string& path) const
{
    const std::string host = state_->options.tls ? "https://localhost:" : "http://127.0.0.1:";
    return host + std::to_string(port()) + path;
}

std::vector<RecordedRequest> ScriptedServer::requests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int ScriptedServer::connectionCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

int ScriptedServer::closedConnectionCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}

// Waits until at least count requests are recorded or timeout passes, woken by record; true when
// the count was reached.
bool ScriptedServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout,
                                    [&] { return state_->requests.size() >= count; });
}

// Same as waitForRequests for closed connections, woken when serve counts one.
bool ScriptedServer::waitForClosedConnections(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->closed >= count; });
}

} // namespace testsupport
