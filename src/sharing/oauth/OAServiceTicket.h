#pragma once
// What a data fetcher hands back with a reply: the request it sent, the status the service
// answered, and whether the request succeeded (a reply with a 2xx status).
#include <memory>

class OAMutableURLRequest;

class OAServiceTicket {
public:
    OAServiceTicket(std::shared_ptr<const OAMutableURLRequest> request, int statusCode)
        : request_(std::move(request)), statusCode_(statusCode)
    {
    }

    const OAMutableURLRequest& request() const { return *request_; }
    int statusCode() const { return statusCode_; }
    bool didSucceed() const { return statusCode_ >= 200 && statusCode_ < 300; }

private:
    std::shared_ptr<const OAMutableURLRequest> request_;
    int statusCode_;
};
