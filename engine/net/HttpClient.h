#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Image;
class PictureBudget;

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // Given back in the response, to tell replies apart.
    std::string tag;
    // Sent with POST (as a form unless a Content-Type header says otherwise).
    std::string body;
    // Extra header lines, "Name: value".
    std::vector<std::string> headers;
    // The reply is a picture: a successful reply's body is decoded on a worker thread (within
    // `pictureBudget` when one is given) before the callback runs, into HttpResponse::picture.
    bool picture = false;
    std::shared_ptr<PictureBudget> pictureBudget;
};

struct HttpResponse {
    std::string tag;
    // The transfer completed and the status is 2xx.
    bool success = false;
    // The HTTP status; 0 when no reply came.
    int status = 0;
    // The reply body as received (also for non-2xx statuses); empty when the transfer failed.
    std::string body;
    // Why it failed; "" on success.
    std::string error;
    // For a picture request that succeeded: the decoded body, an empty picture when it did not
    // decode or did not fit the budget. Null otherwise.
    std::shared_ptr<Image> picture;
};

// Asynchronous HTTP on libcurl's multi interface, advanced once a frame from the engine's frame
// loop, so callbacks run on the main thread and no thread of ours is started. Only http and
// https URLs are fetched; anything else fails at once, with the failure delivered at the next
// frame like any reply. Replies larger than the cap fail and their transfer is aborted.
// Callbacks run in the order the replies came: a picture reply waits for its decoding (on a
// worker thread, see PictureDecode.h), and the replies after it wait for it.
// Every request and every reply is recorded in the journal (kind "http": phase request/reply,
// tag, method, url, body on requests, status, success, size and error on replies).
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static constexpr size_t kMaxReplySize = 8 * 1024 * 1024;
    static constexpr double kDefaultConnectTimeout = 10;
    static constexpr double kDefaultTimeout = 30;

    static HttpClient& getInstance();

    void send(HttpRequest request, Callback callback);
    void get(const std::string& url, const std::string& tag, Callback callback,
             std::vector<std::string> headers = {});
    void post(const std::string& url, const std::string& tag, const std::string& body, Callback callback,
              std::vector<std::string> headers = {});

    // "a=1&b=x%20y": names and values percent-encoded, for form bodies and query strings.
    static std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);

    // Seconds; apply to requests sent afterwards. 0 means no limit.
    void setConnectTimeout(double seconds) { _connectTimeout = seconds; }
    double getConnectTimeout() const { return _connectTimeout; }
    void setTimeout(double seconds) { _timeout = seconds; }
    double getTimeout() const { return _timeout; }

    // Requests sent whose callback has not run yet (replies waiting for a picture included).
    size_t pendingCount() const;
    // Drops every pending request; their callbacks never run.
    void cancelAll();
    // Cancels everything and restores the default time-outs (tests, engine reset).
    void reset();

    // Moves the transfers on and delivers finished replies. Run by the engine once a frame.
    void poll();

private:
    struct Transfer;
    struct Failure {
        HttpRequest request;
        Callback callback;
        std::string error;
        uint64_t frame = 0;
    };
    // A reply that has come, waiting for its turn (and its picture).
    struct Delivery;

    HttpClient();
    void fail(HttpRequest request, Callback callback, std::string error);
    static void recordReply(const HttpRequest& request, const HttpResponse& response);

    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    std::vector<Failure> _failures;
    std::vector<std::unique_ptr<Delivery>> _deliveries;
    double _connectTimeout = kDefaultConnectTimeout;
    double _timeout = kDefaultTimeout;
    uint64_t _cancelCount = 0;
    bool _polling = false;
};

}  // namespace eng
