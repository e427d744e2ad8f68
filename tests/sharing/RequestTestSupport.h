#pragma once
// What the request tests share: a delegate that records what it heard and on which thread, a
// wait that lets the main thread's queue run until a condition holds (under one generous
// deadline), a fixture that clears the proxy variables, so the tests' own servers are reached
// directly whatever the machine's settings, and whole-file reading and writing.
#include "sharing/http/QNHTTPRequest.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class RecordingDelegate : public QNHTTPRequestDelegate {
public:
    void requestStarted(QNHTTPRequest& request) override;
    void requestReceivedResponseHeaders(QNHTTPRequest& request) override;
    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;
    void requestDidReceiveData(QNHTTPRequest& request, const QByteArray& data) override;
    bool receivesResponseData() const override { return takesData; }
    // Noted as "authentication" and "proxy authentication"; answered by onAuthentication when
    // answersQuestions is set.
    void authenticationNeededForRequest(QNHTTPRequest& request) override;
    void proxyAuthenticationNeededForRequest(QNHTTPRequest& request) override;
    bool answersAuthentication() const override { return answersQuestions; }
    bool answersProxyAuthentication() const override { return answersQuestions; }

    bool takesData = false;
    std::vector<std::string> calls;
    std::vector<Error> failures;
    QByteArray data;
    bool allOnMainThread = true;
    // Runs inside requestFailed (a delegate may act on the request there).
    std::function<void(QNHTTPRequest&)> onFailure;
    bool answersQuestions = false;
    std::function<void(QNHTTPRequest&)> onAuthentication;

    int count(const std::string& call) const;
    bool ended() const { return count("finished") + count("failed") > 0; }

private:
    void note(const std::string& call);
};

// Lets the main thread's events run until done() holds; false when the deadline passed first.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 30000);
// Waits for the request's end without letting the main thread's events run.
bool waitForFinishWithoutEvents(const QNHTTPRequest& request, int milliseconds = 30000);

class RequestTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Starts request asynchronously with delegate and waits for its end.
    void run(const std::shared_ptr<QNHTTPRequest>& request, RecordingDelegate& delegate);
};

QUrl urlOf(const std::string& url);

// Writes bytes to a new or emptied file (a failed write fails the test).
void writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray readFile(const QString& path);
