// The facts store. The choice draws among the choosable lines directly, which gives each the same
// chance that drawing among all lines and redrawing on an excluded one would, without looping.
#include "kit/MessagesDB.h"

#include "platform/foundation/Bundle.h"

#include <QStringDecoder>

#include <ctime>
#include <random>

namespace {

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    // Each of these ends a line, so a CR LF pair ends two lines and leaves an empty one between
    // them.
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

bool isExcluded(const QString& text)
{
    return text.contains(QStringLiteral(" sex"), Qt::CaseInsensitive);
}

std::function<std::uint64_t()> timeSeededRandom()
{
    // Shared by every copy of the function, so each call moves the same sequence on.
    auto engine = std::make_shared<std::mt19937_64>(static_cast<std::uint64_t>(std::time(nullptr)));
    return [engine] { return (*engine)(); };
}

} // namespace

MessagesDB::MessagesDB() : MessagesDB(Empty{})
{
    load_nf(QStringLiteral("facts_db"));
}

MessagesDB::MessagesDB(Empty) : random_(timeSeededRandom())
{
    m_messages.reserve(kCapacity);
}

void MessagesDB::load_nf(const QString& resourceName)
{
    const QByteArray data = Bundle::dataForResource(resourceName, QStringLiteral("txt"));
    if (data.isEmpty()) {
        qWarning("MessagesDB: no facts in %s.txt", qPrintable(resourceName));
        return;
    }
    loadData(data);
}

void MessagesDB::loadData(const QByteArray& utf16Text)
{
    if (utf16Text.isEmpty())
        return;
    QStringDecoder decoder(QStringConverter::Utf16);
    const QString text = decoder.decode(utf16Text);
    // An odd byte count cannot be whole UTF-16 units, so such data is refused too.
    if (decoder.hasError() || utf16Text.size() % 2 != 0) {
        qWarning("MessagesDB: the facts are not UTF-16 text");
        return;
    }
    QString line;
    // Lines are appended in file order after any already stored.
    for (const QChar c : text) {
        if (isNewline(c)) {
            m_messages.emplace_back(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    // The text after the last break is stored as well, so a file ending in a break adds an empty
    // last line.
    m_messages.emplace_back(line);
}

const MyMessage* MessagesDB::get_random_message()
{
    // With fewer than two lines only the excluded last one exists.
    if (m_messages.size() < 2)
        return nullptr;
    std::vector<std::size_t> choosable;
    // index + 1 < size leaves out the last line.
    for (std::size_t index = 0; index + 1 < m_messages.size(); ++index) {
        if (!isExcluded(m_messages[index].m_msg()))
            choosable.push_back(index);
    }
    if (choosable.empty())
        return nullptr;
    return &m_messages[choosable[random_() % choosable.size()]];
}
