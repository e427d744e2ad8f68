// QNInputStream: the accounting runs under the class-wide lock, the read itself outside it.
#include "sharing/http/QNInputStream.h"

#include "platform/net/FileBodySource.h"
#include "platform/net/MemoryBodySource.h"
#include "sharing/http/QNHTTPRequest.h"

#include <mutex>

namespace {

// One mutex shared by every QNInputStream, built on first use, so the accounting on the shared
// throttle is serialized across all streams.
std::mutex& readLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::shared_ptr<QNInputStream> QNInputStream::inputStreamWithFileAtPath(
    const QString& path, const std::shared_ptr<QNHTTPRequest>& request, Error* error)
{
    std::shared_ptr<BodySource> file = FileBodySource::open(path, error);
    if (!file)
        return nullptr;
    return std::make_shared<QNInputStream>(std::move(file), request);
}

std::shared_ptr<QNInputStream>
QNInputStream::inputStreamWithData(const QByteArray& data,
                                   const std::shared_ptr<QNHTTPRequest>& request)
{
    return std::make_shared<QNInputStream>(std::make_shared<MemoryBodySource>(data), request);
}

QNInputStream::QNInputStream(std::shared_ptr<BodySource> stream,
                             std::weak_ptr<QNHTTPRequest> request, BandwidthThrottle& throttle)
    : stream_(std::move(stream)), request_(std::move(request)), throttle_(throttle)
{
}

// Caps a read at the throttle's current allowance. For example, wanted 4096 with allowance 1000
// gives 1000, and allowance 0 gives 1 so the read still moves. While throttling is on, the request
// is asked to throttle itself whenever it still exists, even when the cap was not reached.
std::size_t QNInputStream::allowedLength(std::size_t wanted)
{
    std::lock_guard lock(readLock());
    if (!throttle_.isBandwidthThrottled())
        return wanted;
    const std::uint64_t allowance = throttle_.maxUploadReadLength();
    if (allowance <= wanted)
        wanted = allowance > 0 ? std::size_t(allowance) : 1;
    if (auto request = request_.lock())
        request->performThrottling();
    return wanted;
}

std::int64_t QNInputStream::read(char* buffer, std::size_t maxLength)
{
    // The lock is released between sizing and counting, so the body read runs unlocked. A count of
    // 0 or below is never charged to the throttle.
    const std::int64_t count = stream_->read(buffer, allowedLength(maxLength));
    if (count > 0) {
        std::lock_guard lock(readLock());
        throttle_.incrementBandwidthUsedInLastSecond(std::uint64_t(count));
    }
    return count;
}
