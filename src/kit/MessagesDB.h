#pragma once
// The store of short photo facts shown while an erase runs: the bundle's "facts_db.txt", UTF-16
// text, one fact per line (every line counts, empty ones included, in file order).
//
// A random fact is any stored line but the last (the empty line after the final line break) whose
// text does not contain " sex" in any letter case. When no line qualifies (an empty, unreadable or
// one-line file, or every line excluded) there is no fact to give, rather than a crash or an
// endless search.
#include "kit/MyMessage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class MessagesDB {
public:
    // Room reserved for the facts at creation.
    static constexpr std::size_t kCapacity = 3100;

    // Loads "facts_db"; the random choice is seeded with the current time.
    MessagesDB();
    // An empty store (tests fill it with loadData).
    struct Empty {};
    explicit MessagesDB(Empty);

    // Appends the lines of the bundle's resource name.txt; an unreadable or empty file adds
    // nothing.
    void load_nf(const QString& resourceName);
    // Appends the lines of UTF-16 text (with or without a byte-order mark); text that is not valid
    // UTF-16 adds nothing.
    void loadData(const QByteArray& utf16Text);

    std::size_t get_num_messages() const { return m_messages.size(); }
    const MyMessage& message(std::size_t index) const { return m_messages.at(index); }

    // A random fact, or nullptr when none can be chosen.
    const MyMessage* get_random_message();

    // Replaces the source of random numbers (tests).
    void setRandomSource(std::function<std::uint64_t()> source) { random_ = std::move(source); }

private:
    std::vector<MyMessage> m_messages;
    std::function<std::uint64_t()> random_;
};
