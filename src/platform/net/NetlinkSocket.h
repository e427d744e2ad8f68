#pragma once
// A routing netlink socket to the kernel: a request and its answer (one message, or the parts of
// a dump up to its end), or the change messages of some multicast groups, read without blocking
// when a notifier says they are there. It sends nothing onto the network. Any process may write
// to a netlink socket, so datagrams that do not come from the kernel are dropped unread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

struct nlmsghdr;

class NetlinkSocket {
public:
    using MessageHandler = std::function<void(const nlmsghdr&)>;

    // A socket for requests (no groups), or one subscribed to groups (RTMGRP_* bits) that never
    // blocks. Nothing when the kernel refuses one.
    static std::optional<NetlinkSocket> open(std::uint32_t groups = 0);
    ~NetlinkSocket();
    NetlinkSocket(NetlinkSocket&& other) noexcept;
    NetlinkSocket& operator=(NetlinkSocket&& other) = delete;
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;

    int descriptor() const { return descriptor_; }

    // Sends one request (its header made here around payload) and hands every message of its
    // answer to handler, error messages included. False when it cannot be sent, or its answer
    // cannot be read whole.
    bool exchange(std::uint16_t type, std::uint16_t flags, std::span<const std::byte> payload,
                  const MessageHandler& handler);
    // Reads everything waiting. True when the kernel wrote something, or wrote more than the
    // socket could hold (then messages were lost and the state must be read again).
    bool drain();

private:
    explicit NetlinkSocket(int descriptor);
    bool send(std::uint16_t type, std::uint16_t flags, std::uint32_t sequence,
              std::span<const std::byte> payload);
    // One datagram from the kernel into buffer_; its length, or nothing on failure.
    std::optional<std::size_t> receive(int flags);

    int descriptor_ = -1;
    std::uint32_t sequence_ = 0;
    std::vector<std::byte> buffer_;
};
