#pragma once
// The web engine's store of cookies, cache and site data for the Facebook sign-in pages: one
// persistent profile under the user's data folder, used for this service only, so that a signed-in
// user stays signed in across panels and runs, and signing out can clear every cookie it holds
// without touching anything else.
class QWebEngineProfile;

class FacebookWebProfile {
public:
    FacebookWebProfile() = delete;

    // The profile, made on first use and kept until the application object goes.
    static QWebEngineProfile* shared();
};
