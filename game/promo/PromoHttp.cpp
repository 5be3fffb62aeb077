/*
 * Carries the promotion side's traffic and turns replies into values and pictures the feeds can
 * use. A request takes its address from serverUrl and leaves through HttpClient; its reply passes
 * isAnswer and replyData before single members are read, and bad input gives null, 0 or "" rather
 * than an error. Pictures from every feed draw on one shared budget. The remaining functions check
 * what may be opened for an advert and put pictures into slot nodes.
 */
#include "game/promo/PromoHttp.h"

#include <cstdint>
#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/HostSettings.h"
#include "engine/core/Warning.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "game/promo/QzADManager.h"
#include "game/promo/SDKManager.h"

namespace game {
namespace promo {

namespace {

// The decoded pictures of the promotion side, all feeds and app icons together.
const std::shared_ptr<eng::PictureBudget>& pictureBudget() {
    // Made on first use and shared from then on; a budget per caller would multiply the limit.
    static const auto budget = std::make_shared<eng::PictureBudget>(kPictureBudget);
    return budget;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isHttpUrl(const std::string& url) {
    const size_t scheme = startsWithNoCase(url, "http://") ? 7 : startsWithNoCase(url, "https://") ? 8 : 0;
    return scheme != 0 && url.size() > scheme;
}

bool isPackageId(const std::string& id) {
    if (id.empty() || id.size() > kMaxPackageIdLength) return false;
    for (unsigned char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool isStoreLink(const std::string& link) {
    // A link with an http scheme is judged here alone and never falls through to the package id
    // test, which would refuse its ":" and "/" anyway.
    if (isHttpUrl(link)) {
        if (link.size() > kMaxStoreLinkLength) return false;
        // Unsigned, so that bytes from 0x80 up are not taken for negative values and refused as
        // control characters.
        for (unsigned char c : link)
            if (c <= ' ' || c == 0x7f) return false;
        return true;
    }
    return isPackageId(link);
}

std::string serverUrl() {
    std::string url = eng::HostSettings::getInstance().get(eng::HostSettings::kServerUrl);
    if (!url.empty() && !isHttpUrl(url)) {
        // Said once per value: the promotion side then stays off.
        static std::string refused;
        // Callers come here for each request, so an unchanged bad value must not warn again. Only
        // the last one is remembered: going from one bad value to another and back warns three
        // times.
        if (refused != url) {
            refused = url;
            eng::warnf("promo", "promotion server \"%s\" is not an http:// or https:// URL; nothing is sent",
                       url.c_str());
        }
        return "";
    }
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string formBody(const Fields& fields) { return eng::HttpClient::formBody(fields); }

bool post(const std::string& endpoint, const std::string& body, const std::string& tag,
          eng::HttpClient::Callback callback) {
    std::string base = serverUrl();
    if (base.empty()) return false;
    // An empty std::function throws when called, so the client is given one that does nothing.
    if (!callback) callback = [](const eng::HttpResponse&) {};
    eng::HttpClient::getInstance().post(base + "/v1/api/" + endpoint, tag, body, std::move(callback));
    return true;
}

void getPicture(const std::string& url, eng::HttpClient::Callback callback) {
    getPicture(url, "http_downAD", std::move(callback));
}

void getPicture(const std::string& url, const std::string& tag, eng::HttpClient::Callback callback) {
    // The HTTP client fetches only http and https; anything else fails like a lost reply.
    eng::HttpRequest request;
    request.url = url;
    request.tag = tag;
    request.picture = true;
    // The budget travels with the request, so a picture decoded off the main thread counts too.
    request.pictureBudget = pictureBudget();
    eng::HttpClient::getInstance().send(std::move(request), std::move(callback));
}

bool isAnswer(const eng::HttpResponse& response) { return response.success && response.status == 200; }

bool parseReply(const std::string& body, rapidjson::Document& doc) {
    // The length is passed along, so the parse covers the whole body and does not depend on a
    // terminator.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
    return !doc.HasParseError();
}

const rapidjson::Value* replyData(const eng::HttpResponse& response, rapidjson::Document& doc) {
    if (!isAnswer(response)) return nullptr;
    if (!parseReply(response.body, doc) || !doc.IsObject()) return nullptr;
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsObject()) return nullptr;
    // Points into `doc`, so the caller must keep `doc` alive and unchanged while using it.
    return &data->value;
}

std::string text(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return "";
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return "";
    // Built with the length, so a text with an embedded null character is not cut short.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

int intValue(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return 0;
    auto member = object.FindMember(name);
    if (member == object.MemberEnd()) return 0;
    const rapidjson::Value& v = member->value;
    // True only for whole numbers that fit an int: "7" as a text, 7.5 and 3000000000 all read as
    // 0.
    if (v.IsInt()) return v.GetInt();
    return 0;
}

std::vector<std::string> texts(const rapidjson::Value& object, const char* name, size_t limit) {
    std::vector<std::string> out;
    if (!object.IsObject()) return out;
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsArray()) return out;
    for (const rapidjson::Value& element : member->value.GetArray()) {
        // Counts the texts kept, not the elements seen: with a limit of 3, ["a", 5, "b", "c", "d"]
        // gives a, b and c.
        if (out.size() >= limit) break;
        if (element.IsString()) out.emplace_back(element.GetString(), element.GetStringLength());
    }
    return out;
}

std::shared_ptr<eng::Image> decodePicture(const std::string& bytes) {
    return eng::PictureDecode::decode(bytes, pictureBudget());
}

std::shared_ptr<eng::Image> pictureOf(const eng::HttpResponse& response) {
    return response.picture ? response.picture : decodePicture(response.body);
}

size_t keptPictureBytes() { return pictureBudget()->used(); }


void setPicture(eng::Node* node, const eng::Image& image) {
    // A null node or one that is not a sprite ends here without effect.
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (sprite == nullptr) return;
    eng::Texture* texture = eng::Texture::createWithImage(image);
    if (texture != nullptr) sprite->setTexture(texture);
}

void readAdvertFields(const rapidjson::Value& data, AdvertFields& advert) {
    advert.advert_id = intValue(data, "advert_id");
    advert.advert_code = text(data, "advert_code");
    advert.advert_name = text(data, "advert_name");
    advert.advert_bag = text(data, "advert_bag");
    advert.ios_id = text(data, "ios_id");
}

Fields advertListFields() {
    QzADManager* ids = QzADManager::getInstance();
    return {{"country", ids->getCountry()}, {"app_code", ids->getAppCode()}, {"mac_ip", ids->getMac_Ip()}};
}

std::string advertListBody() { return formBody(advertListFields()); }

const eng::Image* pictureAt(const std::vector<std::shared_ptr<eng::Image>>& images, int index) {
    // The negative test comes first, because -1 cast to size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= images.size()) return nullptr;
    // The list keeps ownership; the pointer must not be held beyond the picture's life there.
    return images[static_cast<size_t>(index)].get();
}

void fillSlots(eng::Node* container, size_t count, const std::function<void(eng::Node*, int)>& fillSlot) {
    std::vector<eng::Node*> children = container->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // With a count of 1 and three children, child 0 is filled and children 1 and 2 are hidden.
        if (i < count)
            fillSlot(children[i], static_cast<int>(i));
        else
            children[i]->setVisible(false);
    }
}

void openAdvert(const std::string& iosId, const std::string& advertCode) {
    // An advert's store page is asked for by its package id only.
    if (isPackageId(iosId)) SDKManager::getInstance()->onOpenOther(iosId);
    // Reported even when the id fails the test above and no page is opened.
    QzADManager::getInstance()->onClickADHttp(advertCode);
}

void showInSlot(eng::Node* slot, const eng::Image& image) {
    const auto& children = slot->getChildren();
    // A slot may have fewer than two children; whichever is absent is skipped. The slot itself
    // must not be null.
    if (children.size() > 0) {
        children[0]->setVisible(true);
        setPicture(children[0], image);
    }
    if (children.size() > 1) children[1]->setVisible(false);
}

void retryLater(eng::Node* node, std::function<void()> again) {
    // Runs `again` once. To keep trying, `again` has to call retryLater itself, as addAdvertPngDan
    // does.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::CallFunc::create(std::move(again))));
}

}  // namespace promo
}  // namespace game
