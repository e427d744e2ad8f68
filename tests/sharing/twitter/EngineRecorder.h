#pragma once
// A delegate of the Twitter engine that writes down, per request identifier, each report in order
// ("started", "succeeded", "statuses 1", "failed HTTP 401", "finished", ...) with the last error,
// the last results and the last token.
#include "sharing/twitter/BXTwitterEngineDelegate.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class EngineRecorder : public BXTwitterEngineDelegate {
public:
    void requestSucceeded(const QString& identifier) override { note(identifier, "succeeded"); }
    void requestFailed(const QString& identifier, const Error& error) override;
    void connectionStarted(const QString& identifier) override { note(identifier, "started"); }
    void connectionFinished(const QString& identifier) override { note(identifier, "finished"); }
    void accessTokenReceived(const OAToken& token, const QString& identifier) override;
    void receivedObject(const json::Value&, const QString& identifier) override
    {
        note(identifier, "object");
    }
    void statusesReceived(const json::Array& statuses, const QString& identifier) override;
    void userInfoReceived(const json::Array& users, const QString& identifier) override;
    void directMessagesReceived(const json::Array& messages, const QString& identifier) override;
    void miscInfoReceived(const json::Array& info, const QString& identifier) override;
    void socialGraphInfoReceived(const json::Array& info, const QString& identifier) override;
    void userListsReceived(const json::Array& lists, const QString& identifier) override;
    void searchResultsReceived(const json::Array& results, const QString& identifier) override;
    void imageReceived(const QImage& image, const QString& identifier) override;

    std::vector<std::string> events(const QString& identifier) const;
    // The reports of every request, in order, for requests started before they had an identifier.
    const std::vector<std::string>& allEvents() const { return all_; }
    bool hasFinished(const QString& identifier) const;
    // Lets the main thread run until the request has finished; false when the deadline passed.
    bool waitForFinish(const QString& identifier) const;

    Error lastError;
    json::Array lastResults;
    std::optional<OAToken> lastToken;
    // Runs after a report has been written down (a delegate may act on the engine there).
    std::function<void(const std::string& event, const QString& identifier)> onEvent;

private:
    void note(const QString& identifier, const std::string& event);
    void noteResults(const QString& identifier, const std::string& kind,
                     const json::Array& results);

    std::map<QString, std::vector<std::string>> events_;
    std::vector<std::string> all_;
};
