#pragma once
// Ties a browser callback to the sign-in that asked for it. Anyone can make the system open a
// "quorvel://callback" address (a link on a web page will do), so a sign-in only goes on with a
// callback that carries the secret state it made and the request token the service issued for it,
// and only once: a forged, stale or replayed callback is refused and the sign-in stays open for
// the real one.
//
//   const QString callback = check.begin();            // sent as oauth_callback
//   ... the service issues the request token ...
//   check.expectRequestToken(token.key());
//   ... the browser comes back ...
//   if (parameters && check.accept(*parameters)) fetchAccessToken(parameters->verifier);
#include "sharing/OAuthCallbackURL.h"

#include <QString>

class OAuthCallbackCheck {
public:
    // Bits of randomness in a state: as many as a nonce, too many to guess.
    static constexpr int stateBits = 128;

    // Opens a new sign-in with a fresh state (forgetting any earlier one) and answers the callback
    // address to hand the service: "quorvel://callback?state=<32 hexadecimal digits>".
    QString begin();
    // The request token the service issued for this sign-in.
    void expectRequestToken(const QString& requestToken);

    // True when parameters carry the open sign-in's state and request token; the sign-in is then
    // closed, so the same callback is refused the next time.
    bool accept(const OAuthCallbackURL::Parameters& parameters);

    // A sign-in that has its request token and waits for its callback.
    bool isWaiting() const { return !state_.isEmpty() && !requestToken_.isEmpty(); }
    const QString& state() const { return state_; }
    // Forgets the open sign-in.
    void reset();

    // A new random state in hexadecimal.
    static QString makeState();

private:
    QString state_;
    QString requestToken_;
};
