#pragma once
// The stream a request's body is fed to the network from: a body in a file or in memory, read
// through the process-wide bandwidth throttle. While throttling is on, a read asks for no more
// than the throttle allows now (at least one byte) and lets the request take itself off the
// network until its wake-up time. Every read counts the bytes it delivered: this stream alone
// counts upload bytes. One lock for the whole class keeps the accounting of concurrent reads apart.
#include "platform/net/BodySource.h"
#include "sharing/http/BandwidthThrottle.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QNHTTPRequest;

class QNInputStream : public BodySource {
public:
    // Null with the file system's error when the file cannot be opened.
    static std::shared_ptr<QNInputStream>
    inputStreamWithFileAtPath(const QString& path, const std::shared_ptr<QNHTTPRequest>& request,
                              Error* error = nullptr);
    static std::shared_ptr<QNInputStream>
    inputStreamWithData(const QByteArray& data, const std::shared_ptr<QNHTTPRequest>& request);

    QNInputStream(std::shared_ptr<BodySource> stream, std::weak_ptr<QNHTTPRequest> request,
                  BandwidthThrottle& throttle = BandwidthThrottle::shared());

    std::uint64_t length() const override { return stream_->length(); }
    std::int64_t read(char* buffer, std::size_t maxLength) override;
    Error error() const override { return stream_->error(); }

    const std::shared_ptr<BodySource>& stream() const { return stream_; }
    void setStream(std::shared_ptr<BodySource> stream) { stream_ = std::move(stream); }
    std::shared_ptr<QNHTTPRequest> request() const { return request_.lock(); }
    void setRequest(std::weak_ptr<QNHTTPRequest> request) { request_ = std::move(request); }

private:
    std::size_t allowedLength(std::size_t wanted);

    std::shared_ptr<BodySource> stream_;
    std::weak_ptr<QNHTTPRequest> request_;
    BandwidthThrottle& throttle_;
};
