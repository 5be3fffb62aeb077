/*
 * Answers the promotion API and serves pictures, taking its data from the Store and its transport
 * from HttpServer. A request enters at handle, which picks handleApi or handlePicture by path and
 * method; each fills the reply, and HttpServer sends it afterwards. Handlers run on the event loop
 * threads, possibly several at once, and read publicUrl_ without a lock, so it has to be set
 * before run(). JSON is built in a local buffer and copied into the reply once it is complete.
 */
#include "server/src/PromotionServer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/base/Utf8.h"
#include "server/src/FormBody.h"

namespace server {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// An advert type in a request: "advertNew" asks with "type=3" (the banner kind); "advert"
// serves the full adverts, kept as type 1.
constexpr int kBannerType = 3;
constexpr int kFullAdvertType = 1;

// Writes one string member. The value goes through eng::validUtf8 first, as stored text and
// request text both end up here, and its length is passed so that an embedded zero byte does not
// cut it short.
void key(Writer& w, const char* name, const std::string& value) {
    const std::string valid = eng::validUtf8(value);
    w.Key(name);
    w.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

void sendJson(HttpReply& res, int status, const rapidjson::StringBuffer& buffer) {
    res.status = status;
    res.contentType = "application/json";
    res.body.assign(buffer.GetString(), buffer.GetSize());
}

// Shared by sendError and by HttpServer's error writer, so a 413 from the transport and a 404 from
// a handler have the same shape.
std::string errorJson(const std::string& message) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    key(w, "error", message);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void sendError(HttpReply& res, int status, const std::string& message) {
    res.status = status;
    res.contentType = "application/json";
    res.body = errorJson(message);
}

// The rest of `path` after `prefix`, when it is one non-empty step.
bool stepAfter(const std::string& path, const char* prefix, std::string& step) {
    const size_t n = std::char_traits<char>::length(prefix);
    // "/v1/api/advert" gives "advert"; "/v1/api/" and "/v1/api/a/b" do not match. The path is
    // already percent-decoded, so an encoded slash in a name is refused as well.
    if (path.compare(0, n, prefix) != 0 || path.size() == n || path.find('/', n) != std::string::npos) return false;
    step = path.substr(n);
    return true;
}

// The two Limits structs are separate, so a limit added to one has to be added to the other and
// copied here.
HttpServer::Limits httpLimits(const PromotionServer::Limits& limits) {
    HttpServer::Limits http;
    http.threads = limits.workers;
    http.requestDeadline = limits.requestDeadline;
    http.bodyLimit = limits.bodyLimit;
    http.maxConnections = limits.maxConnections;
    http.backlog = limits.backlog;
    return http;
}

// A whole decimal integer, or `fallback` for anything else.
long long toInteger(const std::string& text, long long fallback) {
    if (text.empty()) return fallback;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Comparing end with the full size rejects trailing text and embedded zero bytes: "12" gives
    // 12, while "12x" and a number out of range give the fallback. A leading sign is accepted, so
    // "-5" gives -5.
    return errno == 0 && end == text.c_str() + text.size() ? v : fallback;
}

// These endpoints are recorded and get an empty reply. A new report name has to be listed here, or
// handleApi answers it with 404.
bool isReport(const std::string& endpoint) {
    for (const char* e : {"advertSuccess", "click", "setup", "checkCode", "commentClick", "moreClick"})
        if (endpoint == e) return true;
    return false;
}

// The date and time in UTC for the log line. gmtime_r fills a local struct, because event loops
// may log at the same moment and gmtime would share one buffer between them.
std::string timeOfDay() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

// The handler and log callbacks are called on HttpServer's threads. The handler captures this, so
// the object must stay in place and outlive run().
PromotionServer::PromotionServer(Store& store, const Limits& limits)
    : store_(store),
      http_(
          httpLimits(limits), [this](const HttpRequest& req, HttpReply& res) { handle(req, res); },
          [](int, const std::string& message) { return errorJson(message); },
          [](const HttpRequest& req, const HttpReply& res) {
              std::fprintf(stderr, "%s %s %s %d %zu\n", timeOfDay().c_str(), req.method.c_str(),
                           eng::validUtf8(req.path).c_str(), res.status, res.body.size());
          }) {}

// POST /v1/api/<endpoint> and GET or HEAD /pictures/<name>; anything else is not found.
void PromotionServer::handle(const HttpRequest& req, HttpReply& res) {
    std::string step;
    // The method is part of the match, so a GET on an API path or a POST on a picture falls
    // through to the 404.
    if (stepAfter(req.path, "/v1/api/", step) && req.method == "POST")
        handleApi(step, req, res);
    else if (stepAfter(req.path, "/pictures/", step) && req.method != "POST")
        handlePicture(step, res);
    else
        sendError(res, 404, "not found: " + req.path);
}

std::string PromotionServer::pictureUrl(const std::string& name) const {
    // An empty name stays empty instead of becoming a link to the bare "/pictures/" path, which
    // handle would answer with 404.
    return name.empty() ? std::string() : publicUrl_ + "/pictures/" + name;
}

void PromotionServer::handlePicture(const std::string& name, HttpReply& res) {
    // A name that fails isPictureName never reaches the lookup and gets the same 404 as a picture
    // that does not exist.
    std::optional<Picture> picture = Store::isPictureName(name) ? store_.picture(name) : std::nullopt;
    if (!picture) {
        sendError(res, 404, "no picture " + name);
        return;
    }
    res.status = 200;
    res.contentType = picture->contentType;
    // The picture is a local copy, so its bytes can be moved out. HEAD comes through here too; the
    // library then sends the headers without the body.
    res.body = std::move(picture->data);
}

void PromotionServer::handleApi(const std::string& endpoint, const HttpRequest& req, HttpReply& res) {
    const FormBody form(req.body);

    if (isReport(endpoint)) {
        // The store gets both the parsed pairs and the raw body. The client sees success only
        // after recording has succeeded.
        if (!store_.recordReport(endpoint, form, req.body)) {
            sendError(res, 500, "the report could not be recorded");
            return;
        }
        rapidjson::StringBuffer buffer;
        Writer w(buffer);
        w.StartObject();
        w.Key("data");
        w.StartObject();
        w.EndObject();
        w.EndObject();
        sendJson(res, 200, buffer);
        return;
    }

    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    if (endpoint == "advertNew" || endpoint == "advert") {
        const bool full = endpoint == "advert";
        // A missing or malformed type counts as the banner kind; "advert" ignores the form's type
        // altogether.
        const int type = full ? kFullAdvertType : static_cast<int>(toInteger(form.get("type"), kBannerType));
        std::optional<Advert> a = store_.nextAdvert(type);
        w.StartObject();
        // Having nothing to show is not an error: the reply is still a 200, and clients tell the
        // cases apart by the presence of "data".
        if (!a) {
            key(w, "message", "no advert");  // no "data": the client takes it as no advert
        } else {
            w.Key("data");
            w.StartObject();
            w.Key("advert_id");
            w.Int64(a->advertId);
            key(w, "advert_code", a->advertCode);
            key(w, "advert_name", a->advertName);
            key(w, "advert_bag", a->advertBag);
            key(w, "ios_id", a->iosId);
            key(w, "banner_image", pictureUrl(a->bannerImage));
            if (full) {
                key(w, "advert_image", pictureUrl(a->advertImage));
                // Both lists are written by the same loop; the address of the current one selects
                // its member name. An empty list still yields an empty array.
                for (auto* list : {&a->portraitImages, &a->landscapeImages}) {
                    w.Key(list == &a->portraitImages ? "p_images_arr" : "l_images_arr");
                    w.StartArray();
                    for (const std::string& name : *list) {
                        const std::string url = pictureUrl(name);
                        w.String(url.data(), static_cast<rapidjson::SizeType>(url.size()));
                    }
                    w.EndArray();
                }
                key(w, "portrait_image", pictureUrl(a->portraitImage));
                key(w, "shu_mp4_image", pictureUrl(a->shuMp4Image));
            }
            w.EndObject();
        }
        w.EndObject();
    } else if (endpoint == "appList") {
        const long long limit = toInteger(form.get("limit"), -1);
        w.StartObject();
        w.Key("data");
        w.StartObject();
        w.Key("apps");
        w.StartArray();
        // Any negative limit is passed on as -1, the same value a missing or malformed one gets:
        // "-5" and "abc" both give -1, "0" stays 0 and "10" stays 10.
        for (const App& app : store_.apps(limit < 0 ? -1 : limit)) {
            w.StartObject();
            key(w, "app_name", app.appName);
            key(w, "app_url", app.appUrl);
            key(w, "app_image", pictureUrl(app.appImage));
            key(w, "app_bag", app.appBag);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        w.EndObject();
    } else if (endpoint == "protocolCalvetra") {
        // Without a country in the form, the lookup is made with an empty string.
        std::optional<std::string> text = store_.privacyText(form.get("country"));
        w.StartObject();
        if (!text) {
            key(w, "message", "no privacy text");
        } else {
            w.Key("data");
            w.StartObject();
            key(w, "content", *text);
            w.EndObject();
        }
        w.EndObject();
    } else {
        sendError(res, 404, "unknown endpoint " + endpoint);
        // Nothing has been written to the buffer on this path, so it must return before the
        // sendJson below replaces the error with an empty 200.
        return;
    }
    sendJson(res, 200, buffer);
}

}  // namespace server
