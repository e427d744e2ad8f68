#pragma once
// What a sharing panel that signs in through the browser implements to hear the callback the
// browser hands back (see CallbackRouter). Called on the main thread.
#include "kit/DelegatePointer.h"

#include <QUrl>

class CallbackReceiver : public KitDelegate {
public:
    virtual void handleIncomingURL(const QUrl& url) = 0;
};
