#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <curl/curl.h>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/render/Image.h"
#include "engine/render/PictureDecode.h"

namespace eng {

namespace {

const char* methodName(HttpRequest::Method m) { return m == HttpRequest::Method::Post ? "POST" : "GET"; }

bool hasWebScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// For libcurl a timeout of 0 means its default or no limit, so a tiny positive time is raised to 1
// ms instead of being rounded to 0. For example 0.0004 s gives 1 and 0.25 s gives 250.
long millis(double seconds) { return seconds <= 0 ? 0 : std::max(1L, static_cast<long>(seconds * 1000 + 0.5)); }

std::string tooBigText() { return "reply larger than " + std::to_string(HttpClient::kMaxReplySize) + " bytes"; }

}  // namespace

// One request in progress. libcurl holds plain pointers to this object, its body text and its
// error buffer, so it must stay at one address until the easy handle is cleaned up.
struct HttpClient::Transfer {
    HttpRequest request;
    Callback callback;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooBig = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the header list it points to. It must already be out of the multi
        // handle by then.
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // A reply of exactly kMaxReplySize bytes still passes. Returning a count other than n
        // makes libcurl stop with a write error, and tooBig lets poll report the real cause.
        if (t->body.size() + n > kMaxReplySize) {
            t->tooBig = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }
};

struct HttpClient::Delivery {
    Callback callback;
    HttpResponse response;
    std::shared_ptr<PictureDecode> picture;  // still being decoded
};

HttpClient& HttpClient::getInstance() {
    // Never destroyed: the engine's frame hook refers to it for the life of the process.
    static HttpClient* client = new HttpClient();
    return *client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    Engine::getInstance().addFrameEndHook("http", [this] { poll(); });
}

// Percent-encodes names and values byte by byte: the field "a b" with value "c&d" becomes
// "a%20b=c%26d". Characters of several UTF-8 bytes give one escape for each byte.
std::string HttpClient::formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    static const char* hex = "0123456789ABCDEF";
    auto encode = [](std::string& out, const std::string& s) {
        // Unsigned, so that bytes above 127 are valid for isalnum and give a table index from 0 to
        // 15 below.
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty field leaves its "=", so a non-empty result reliably means that a field
        // came before.
        if (!out.empty()) out += '&';
        encode(out, name);
        out += '=';
        encode(out, value);
    }
    return out;
}

void HttpClient::get(const std::string& url, const std::string& tag, Callback callback,
                     std::vector<std::string> headers) {
    HttpRequest r;
    r.url = url;
    r.tag = tag;
    r.headers = std::move(headers);
    send(std::move(r), std::move(callback));
}

void HttpClient::post(const std::string& url, const std::string& tag, const std::string& body, Callback callback,
                      std::vector<std::string> headers) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.tag = tag;
    r.body = body;
    r.headers = std::move(headers);
    send(std::move(r), std::move(callback));
}

void HttpClient::send(HttpRequest request, Callback callback) {
    // Recorded before the checks, so a refused request also has its entry; its reply entry follows
    // from poll.
    std::vector<std::pair<std::string, std::string>> fields{
        {"phase", "request"}, {"tag", request.tag}, {"method", methodName(request.method)}, {"url", request.url}};
    if (request.method == HttpRequest::Method::Post) fields.emplace_back("body", request.body);
    Journal::getInstance().record("http", std::move(fields));

    if (!hasWebScheme(request.url)) {
        // The request is moved away here and in the header check below, so each must return at
        // once.
        fail(std::move(request), std::move(callback), "unsupported URL scheme (only http and https)");
        return;
    }
    for (const std::string& h : request.headers)
        if (h.find_first_of("\r\n") != std::string::npos) {
            fail(std::move(request), std::move(callback), "header contains a line break");
            return;
        }

    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->callback = std::move(callback);
    t->easy = curl_easy_init();
    if (t->easy == nullptr) {
        // The request was moved into the Transfer, so it is taken back from there for the failure.
        fail(std::move(t->request), std::move(t->callback), "cannot start a transfer");
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    // A second guard besides the check above, also for redirects.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals, for instance for timeouts, which would be a problem in a
    // program with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(_connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(_timeout));
    // Stops early when the server announces a larger size; onData covers replies whose size isn't
    // known in advance.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplySize));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Not read back here: poll finds the Transfer by comparing easy handles.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (t->request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // Given explicitly so that the body may contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
        // libcurl does not copy this data, so the body must stay unchanged in the Transfer while
        // it is sent.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const std::string& h : t->request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(_multi, e) != CURLM_OK) {
        fail(std::move(t->request), std::move(t->callback), "cannot start a transfer");
        return;
    }
    // The list holds pointers, so its growth does not move the Transfer that libcurl points to.
    _transfers.push_back(std::move(t));
}

void HttpClient::fail(HttpRequest request, Callback callback, std::string error) {
    // The frame number holds the failure back: one stamped with frame 10 waits while the count is
    // 10 and is delivered by the first poll that sees a higher one.
    _failures.push_back({std::move(request), std::move(callback), std::move(error),
                         Engine::getInstance().getFrameCount()});
}

// The journal gets the size of the body, not its content. An error entry is added only when there
// is one.
void HttpClient::recordReply(const HttpRequest& request, const HttpResponse& response) {
    std::vector<std::pair<std::string, std::string>> fields{{"phase", "reply"},
                                                            {"tag", request.tag},
                                                            {"method", methodName(request.method)},
                                                            {"url", request.url},
                                                            {"status", std::to_string(response.status)},
                                                            {"success", response.success ? "true" : "false"},
                                                            {"size", std::to_string(response.body.size())}};
    if (!response.error.empty()) fields.emplace_back("error", response.error);
    Journal::getInstance().record("http", std::move(fields));
}

size_t HttpClient::pendingCount() const { return _transfers.size() + _failures.size() + _deliveries.size(); }

void HttpClient::cancelAll() {
    ++_cancelCount;
    for (auto& t : _transfers) curl_multi_remove_handle(_multi, t->easy);
    _transfers.clear();
    _failures.clear();
    _deliveries.clear();
}

void HttpClient::reset() {
    cancelAll();
    _connectTimeout = kDefaultConnectTimeout;
    _timeout = kDefaultTimeout;
}

void HttpClient::poll() {
    if (_polling) return;
    _polling = true;

    // Finished work joins the replies waiting for their turn; those whose turn has come are
    // taken out first, so callbacks may send or cancel freely.
    auto arrived = [this](const HttpRequest& request, Callback callback, HttpResponse response) {
        auto d = std::make_unique<Delivery>();
        if (request.picture && response.success)
            d->picture = PictureDecode::start(response.body, request.pictureBudget);
        d->callback = std::move(callback);
        d->response = std::move(response);
        _deliveries.push_back(std::move(d));
    };
    uint64_t frame = Engine::getInstance().getFrameCount();
    for (auto it = _failures.begin(); it != _failures.end();) {
        if (it->frame >= frame) {
            ++it;
            continue;
        }
        HttpResponse r;
        r.tag = it->request.tag;
        r.error = it->error;
        recordReply(it->request, r);
        arrived(it->request, std::move(it->callback), std::move(r));
        it = _failures.erase(it);
    }

    if (!_transfers.empty()) {
        int running = 0;
        curl_multi_perform(_multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = std::find_if(_transfers.begin(), _transfers.end(),
                                   [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
            if (it == _transfers.end()) continue;
            Transfer& t = **it;
            HttpResponse r;
            r.tag = t.request.tag;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            if (t.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = tooBigText();
            } else if (code != CURLE_OK) {
                r.error = t.errorText[0] != '\0' ? t.errorText : curl_easy_strerror(code);
            } else {
                r.body = std::move(t.body);
                r.success = status >= 200 && status < 300;
                if (!r.success) r.error = "HTTP status " + std::to_string(status);
            }
            recordReply(t.request, r);
            curl_multi_remove_handle(_multi, easy);
            arrived(t.request, std::move(t.callback), std::move(r));
            _transfers.erase(it);
        }
    }

    std::vector<std::unique_ptr<Delivery>> due;
    size_t ready = 0;
    while (ready < _deliveries.size() && (!_deliveries[ready]->picture || _deliveries[ready]->picture->isDone())) ++ready;
    due.assign(std::make_move_iterator(_deliveries.begin()), std::make_move_iterator(_deliveries.begin() + ready));
    _deliveries.erase(_deliveries.begin(), _deliveries.begin() + ready);

    uint64_t cancels = _cancelCount;
    for (auto& d : due) {
        if (_cancelCount != cancels) break;  // a callback cancelled everything still pending
        if (d->picture) d->response.picture = d->picture->take();
        if (d->callback) d->callback(d->response);
    }
    _polling = false;
}

}  // namespace eng
