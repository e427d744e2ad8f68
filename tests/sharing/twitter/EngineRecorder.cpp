// EngineRecorder: results are written down with their count so a table can compare sequences.
#include "EngineRecorder.h"

#include "sharing/RequestTestSupport.h"

// Writes to the identifier's list and to the list of all reports before running onEvent, so a
// callback already sees its own report.
void EngineRecorder::note(const QString& identifier, const std::string& event)
{
    // operator[] creates the list on an identifier's first report.
    events_[identifier].push_back(event);
    all_.push_back(event);
    if (onEvent)
        onEvent(event, identifier);
}

// Keeps the results and records their kind with a count, so two statuses become "statuses 2".
// Tables can then compare sequences without the JSON.
void EngineRecorder::noteResults(const QString& identifier, const std::string& kind,
                                 const json::Array& results)
{
    lastResults = results;
    note(identifier, kind + " " + std::to_string(results.size()));
}

// The whole error is kept for body checks, while the report holds only the domain and code, as in
// "failed HTTP 401".
void EngineRecorder::requestFailed(const QString& identifier, const Error& error)
{
    lastError = error;
    note(identifier, "failed " + error.domain().toStdString() + " " + std::to_string(error.code()));
}

// The token is stored before the report, so an onEvent callback for "token" can read it.
void EngineRecorder::accessTokenReceived(const OAToken& token, const QString& identifier)
{
    lastToken = token;
    note(identifier, "token");
}

void EngineRecorder::statusesReceived(const json::Array& statuses, const QString& identifier)
{
    noteResults(identifier, "statuses", statuses);
}

void EngineRecorder::userInfoReceived(const json::Array& users, const QString& identifier)
{
    noteResults(identifier, "users", users);
}

void EngineRecorder::directMessagesReceived(const json::Array& messages, const QString& identifier)
{
    noteResults(identifier, "messages", messages);
}

void EngineRecorder::socialGraphInfoReceived(const json::Array& info, const QString& identifier)
{
    noteResults(identifier, "graph", info);
}

void EngineRecorder::userListsReceived(const json::Array& lists, const QString& identifier)
{
    noteResults(identifier, "lists", lists);
}

void EngineRecorder::miscInfoReceived(const json::Array& info, const QString& identifier)
{
    noteResults(identifier, "misc", info);
}

void EngineRecorder::searchResultsReceived(const json::Array& results, const QString& identifier)
{
    noteResults(identifier, "search", results);
}

// Only the size is recorded, as in "image 64x48".
void EngineRecorder::imageReceived(const QImage& image, const QString& identifier)
{
    note(identifier,
         "image " + std::to_string(image.width()) + "x" + std::to_string(image.height()));
}

// Returns a copy. An unknown identifier gives an empty list and is not inserted.
std::vector<std::string> EngineRecorder::events(const QString& identifier) const
{
    const auto found = events_.find(identifier);
    return found == events_.end() ? std::vector<std::string>() : found->second;
}

// True only while "finished" is the last report, so any report after it would make this false
// again.
bool EngineRecorder::hasFinished(const QString& identifier) const
{
    const auto list = events(identifier);
    return !list.empty() && list.back() == "finished";
}

// Polls hasFinished through waitUntil.
bool EngineRecorder::waitForFinish(const QString& identifier) const
{
    return waitUntil([&] { return hasFinished(identifier); });
}
