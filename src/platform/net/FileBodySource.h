#pragma once
// A request body read from a file with positioned reads, so a large photo is streamed from disk
// and never held in memory. The length is the file's size when it was opened.
#include "platform/net/BodySource.h"

#include <QString>

#include <memory>

class FileBodySource : public BodySource {
public:
    // The source over the file at path; null with the system's error when it cannot be opened.
    static std::unique_ptr<FileBodySource> open(const QString& path, Error* error = nullptr);
    ~FileBodySource() override;
    FileBodySource(const FileBodySource&) = delete;
    FileBodySource& operator=(const FileBodySource&) = delete;

    std::uint64_t length() const override { return length_; }
    std::int64_t read(char* buffer, std::size_t maxLength) override;
    Error error() const override { return error_; }

private:
    FileBodySource(int descriptor, std::uint64_t length) : descriptor_(descriptor), length_(length)
    {
    }

    int descriptor_;
    std::uint64_t length_;
    std::uint64_t offset_ = 0;
    Error error_;
};
