#pragma once
// The Facebook panel's access token and its place in the application's secret store
// (FacebookServiceSettings::accessTokenSecretKey). The store answers asynchronously, so the token
// is read once at creation and the panel waits for hasRead() before it chooses between signing in
// and checking the stored token. Setting a token writes it (an empty one removes it); isStored()
// says whether the store is known to hold the current token.
//
// Only the latest change counts: a stored token read after a token was set is ignored, and a
// write that ends after a newer change is ignored without calling its completion, so an old
// answer never brings back a token the user has left.
#include <QObject>
#include <QString>

#include <functional>

class FacebookAccessTokenStore : public QObject {
    Q_OBJECT
public:
    // stored: whether the store now holds the token that was set.
    using WriteDone = std::function<void(bool stored)>;

    FacebookAccessTokenStore();

    // Reads the stored token; done runs once the store has answered (a missing or unreadable
    // token reads as none).
    void read(std::function<void()> done);
    bool hasRead() const { return hasRead_; }

    const QString& token() const { return token_; }
    bool isStored() const { return stored_; }
    // Replaces the token and writes it (removes it when empty). The same token again changes
    // nothing, and done hears at once whether it is stored.
    void setToken(const QString& token, WriteDone done = {});

private:
    void readEnded(unsigned change, const QString& token, const std::function<void()>& done);
    void writeEnded(unsigned change, bool succeeded, const WriteDone& done);

    QString token_;
    bool hasRead_ = false;
    bool stored_ = false;
    unsigned changes_ = 0; // tokens set so far, so a late answer about an older one is recognised
};
