#pragma once
// What a request tells those who show its progress, on the main thread. Every member is optional.
// Byte counts are signed: a retried upload takes back what it had reported. A progress indicator
// says so through hasSetDoubleValue() (and hasSetMaxValue()): only then does it get the fraction
// done (and a maximum of 1.0 when it becomes a request's delegate).
#include "kit/DelegatePointer.h"

class QNHTTPRequest;

class QNProgressDelegate : public KitDelegate {
public:
    // A progress indicator: the fraction done, and its maximum.
    virtual void setDoubleValue(double) {}
    virtual void setMaxValue(double) {}
    virtual bool hasSetDoubleValue() const { return false; }
    virtual bool hasSetMaxValue() const { return false; }

    virtual void requestDidReceiveBytes(QNHTTPRequest&, long long) {}
    virtual void requestDidSendBytes(QNHTTPRequest&, long long) {}
    virtual void requestIncrementDownloadSizeBy(QNHTTPRequest&, long long) {}
    virtual void requestIncrementUploadSizeBy(QNHTTPRequest&, long long) {}
};
