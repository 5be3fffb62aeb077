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

void key(Writer& w, const char* name, const std::string& value) {
    const std::string valid = eng::validUtf8(value);
    w.Key(name);
    w.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

void sendJson(httplib::Response& res, int status, const rapidjson::StringBuffer& buffer) {
    res.status = status;
    res.set_content(std::string(buffer.GetString(), buffer.GetSize()), "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& message) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    key(w, "error", message);
    w.EndObject();
    sendJson(res, status, buffer);
}

// A whole decimal integer, or `fallback` for anything else.
long long toInteger(const std::string& text, long long fallback) {
    if (text.empty()) return fallback;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size() ? v : fallback;
}

bool isReport(const std::string& endpoint) {
    for (const char* e : {"advertSuccess", "click", "setup", "checkCode", "commentClick", "moreClick"})
        if (endpoint == e) return true;
    return false;
}

std::string timeOfDay() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

PromotionServer::PromotionServer(Store& store, const Limits& limits) : store_(store) {
    const size_t workers = limits.workers > 0 ? limits.workers : 1;
    http_.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    http_.setRequestDeadline(limits.requestDeadline);
    http_.setBodyLimit(limits.bodyLimit);
    http_.Post(R"(/v1/api/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) { handleApi(req, res); });
    http_.Get(R"(/pictures/([^/]+))",
              [this](const httplib::Request& req, httplib::Response& res) { handlePicture(req, res); });
    // Anything else (other paths, other methods, requests that are too large or broken) is a
    // JSON error too; replies that already carry a body keep it.
    http_.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        std::string message = "error";
        if (res.status == 404) message = "not found: " + req.path;
        else if (res.status == 413) message = "request body too large";
        else if (res.status == 400) message = "bad request";
        if (res.status == 400 || res.status == 413) DeadlineServer::closeAfterThisReply();
        sendError(res, res.status, message);
    });
    http_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        sendError(res, 500, "internal error");
    });
    http_.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%s %s %s %d %zu\n", timeOfDay().c_str(), req.method.c_str(), req.path.c_str(),
                     res.status, res.body.size());
    });
}

bool PromotionServer::bind(const std::string& host, int port, std::string& error) {
    if (port == 0) {
        port_ = http_.bind_to_any_port(host);
        if (port_ <= 0) {
            error = "cannot listen on " + host;
            return false;
        }
    } else if (!http_.bind_to_port(host, port)) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    } else {
        port_ = port;
    }
    return true;
}

bool PromotionServer::run() { return http_.listen_after_bind(); }

void PromotionServer::stop() { http_.stop(); }

std::string PromotionServer::pictureUrl(const std::string& name) const {
    return name.empty() ? std::string() : publicUrl_ + "/pictures/" + name;
}

void PromotionServer::handlePicture(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::optional<Picture> picture = Store::isPictureName(name) ? store_.picture(name) : std::nullopt;
    if (!picture) {
        sendError(res, 404, "no picture " + name);
        return;
    }
    res.set_content(picture->data, picture->contentType.c_str());
}

void PromotionServer::handleApi(const httplib::Request& req, httplib::Response& res) {
    const std::string endpoint = req.matches[1];
    const FormBody form(req.body);

    if (isReport(endpoint)) {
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
        const int type = full ? kFullAdvertType : static_cast<int>(toInteger(form.get("type"), kBannerType));
        std::optional<Advert> a = store_.nextAdvert(type);
        w.StartObject();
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
        return;
    }
    sendJson(res, 200, buffer);
}

}  // namespace server
