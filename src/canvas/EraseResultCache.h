#pragma once
// The canvas's cache of erase results for the current mask: one full-size result per erase
// method and precision, plus the source picture and the full-size mask of the first erase, so
// that another method or precision starts from the same input.
//
// Results are full-size pictures, so their memory is bounded: beyond kResultBytesLimit the oldest
// results are dropped (the newest one is always kept; the two bookkeeping entries never count
// and are never dropped).
#include "platform/image/Picture.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

class EraseResultCache {
public:
    // Bytes of result pictures kept at most (768 MiB: eight 8-bit or four 16-bit 24-megapixel
    // results).
    static constexpr std::size_t kResultBytesLimit = std::size_t(768) << 20;
    // Key of the source picture of the first completed erase of the current mask.
    static inline const QString kOriginalImageKey = QStringLiteral("kOriginalImageKey");
    // Key of the full-size mask of that erase.
    static inline const QString kMaskKey = QStringLiteral("mask");

    // The name of an erase method (0 "velmar", 1 "dorvish", 2 "quennet"); empty outside 0-2.
    static QString methodName(int method);
    // The cache key of a result: the method's name followed by the precision tag ("%@%d").
    static QString resultKey(int method, int precisionTag);
    // True for the two bookkeeping keys.
    static bool isBookkeepingKey(const QString& key);

    explicit EraseResultCache(std::size_t resultBytesLimit = kResultBytesLimit);

    // The picture under key; null when absent.
    Picture value(const QString& key) const;
    bool contains(const QString& key) const;
    int count() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    // True when at least one result (not a bookkeeping entry) is held.
    bool hasResult() const;
    // Keys in the order they were inserted.
    QStringList keys() const;
    // Bytes of the result pictures held.
    std::size_t resultBytes() const;

    // Sets the entry (a replaced entry becomes the newest); answers the keys of the results
    // dropped to stay within the limit.
    QStringList insert(const QString& key, const Picture& picture);
    void remove(const QString& key);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        QString key;
        Picture picture;
    };
    static std::size_t bytesOf(const Picture& picture);
    QStringList dropOldestResults();

    std::size_t limit_;
    std::vector<Entry> entries_;
};
