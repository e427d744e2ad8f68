// NetlinkSocket: the kernel answers a routing request while it is being sent, so reading the
// answer never waits in practice; a receive time-out still keeps a misbehaving kernel from
// holding a thread for ever.
#include "platform/net/NetlinkSocket.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Room for one datagram: the kernel makes dump parts of at most 32 KB.
constexpr std::size_t kDatagramCapacity = 64 * 1024;
// Longest wait for the kernel's answer to a request.
constexpr timeval kAnswerTimeout{5, 0};

// Calls handler for each message of a datagram; false when one is cut short or malformed.
template <typename Handler>
bool forEachMessage(std::span<const std::byte> datagram, Handler&& handler)
{
    std::size_t offset = 0;
    // Each pass needs a whole header left in the datagram.
    while (datagram.size() - offset >= sizeof(nlmsghdr)) {
        const auto* message = reinterpret_cast<const nlmsghdr*>(datagram.data() + offset);
        // A message's length must cover its own header and stay inside the datagram; otherwise the
        // whole datagram is rejected.
        if (message->nlmsg_len < sizeof(nlmsghdr) || message->nlmsg_len > datagram.size() - offset)
            return false;
        handler(*message);
        // Lengths are padded to 4-byte alignment; the last message's padding may run past the
        // datagram's end, hence the clamp. For example, a message of length 18 at offset 0 moves
        // the offset to 20.
        offset += NLMSG_ALIGN(message->nlmsg_len);
        offset = std::min(offset, datagram.size());
    }
    // Trailing bytes too short for a header make the datagram count as malformed.
    return offset == datagram.size();
}

// The last message of an answer: its end, an error (or acknowledgement), or a lone message.
bool endsAnswer(const nlmsghdr& message)
{
    // A message without NLM_F_MULTI is a whole answer on its own.
    return message.nlmsg_type == NLMSG_DONE || message.nlmsg_type == NLMSG_ERROR ||
           (message.nlmsg_flags & NLM_F_MULTI) == 0;
}

} // namespace

std::optional<NetlinkSocket> NetlinkSocket::open(std::uint32_t groups)
{
    // A socket joined to groups does not block, so drain can empty it. A request socket blocks,
    // but only up to the receive time-out.
    const int type = SOCK_RAW | SOCK_CLOEXEC | (groups != 0 ? SOCK_NONBLOCK : 0);
    NetlinkSocket socket(::socket(AF_NETLINK, type, NETLINK_ROUTE));
    if (socket.descriptor_ < 0)
        return std::nullopt;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = groups;
    // Returning nullopt destroys the socket, and its destructor closes the descriptor.
    if (::bind(socket.descriptor_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return std::nullopt;
    if (groups == 0 && ::setsockopt(socket.descriptor_, SOL_SOCKET, SO_RCVTIMEO, &kAnswerTimeout,
                                    sizeof kAnswerTimeout) != 0)
        return std::nullopt;
    return socket;
}

NetlinkSocket::NetlinkSocket(int descriptor) : descriptor_(descriptor)
{
}

NetlinkSocket::NetlinkSocket(NetlinkSocket&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), sequence_(other.sequence_),
      buffer_(std::move(other.buffer_))
{
}

NetlinkSocket::~NetlinkSocket()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool NetlinkSocket::exchange(std::uint16_t type, std::uint16_t flags,
                             std::span<const std::byte> payload, const MessageHandler& handler)
{
    // Each request gets a new sequence number. Messages that carry another number, such as late
    // ones from an earlier request, are skipped.
    const std::uint32_t sequence = ++sequence_;
    if (!send(type, flags, sequence, payload))
        return false;
    bool ended = false;
    while (!ended) {
        const auto length = receive(0);
        const auto takeAnswer = [&](const nlmsghdr& message) {
            // After the ending message, the rest of the datagram is ignored.
            if (ended || message.nlmsg_seq != sequence)
                return;
            handler(message);
            ended = endsAnswer(message);
        };
        // A failed or timed-out receive, or a malformed datagram, fails the whole exchange, even
        // if handler has already seen part of the answer.
        if (!length || !forEachMessage(std::span(buffer_).first(*length), takeAnswer))
            return false;
    }
    return true;
}

bool NetlinkSocket::drain()
{
    bool changed = false;
    for (;;) {
        // ENOBUFS means the kernel dropped notifications from a full queue, and EMSGSIZE means a
        // datagram was too big for the buffer; both count as a change. Any other failure, such as
        // nothing left waiting, ends the loop.
        if (receive(MSG_DONTWAIT) || errno == ENOBUFS || errno == EMSGSIZE)
            changed = true;
        else
            return changed;
    }
}

bool NetlinkSocket::send(std::uint16_t type, std::uint16_t flags, std::uint32_t sequence,
                         std::span<const std::byte> payload)
{
    nlmsghdr header{};
    header.nlmsg_len = NLMSG_LENGTH(payload.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    // NLMSG_LENGTH is the aligned header size plus the payload. The vector starts zeroed, so any
    // gap between header and payload is zero.
    std::vector<std::byte> message(header.nlmsg_len);
    std::memcpy(message.data(), &header, sizeof header);
    std::memcpy(message.data() + NLMSG_HDRLEN, payload.data(), payload.size());
    sockaddr_nl kernel{};
    // A zero nl_pid addresses the kernel.
    kernel.nl_family = AF_NETLINK;
    ssize_t sent;
    do {
        sent = ::sendto(descriptor_, message.data(), message.size(), 0,
                        reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    // A partial send counts as failure.
    return sent == static_cast<ssize_t>(message.size());
}

std::optional<std::size_t> NetlinkSocket::receive(int flags)
{
    buffer_.resize(kDatagramCapacity);
    for (;;) {
        sockaddr_nl sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t length =
            ::recvfrom(descriptor_, buffer_.data(), buffer_.size(), flags | MSG_TRUNC,
                       reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            return std::nullopt;
        // A datagram not from the kernel (nl_pid 0) is dropped, and the read repeats.
        if (sender.nl_pid != 0)
            continue;
        if (static_cast<std::size_t>(length) > buffer_.size()) {
            errno = EMSGSIZE;
            return std::nullopt;
        }
        return static_cast<std::size_t>(length);
    }
}
