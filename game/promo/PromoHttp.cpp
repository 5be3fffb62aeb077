#include "game/promo/PromoHttp.h"

#include <cstdint>

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/HostSettings.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "game/promo/QzADManager.h"
#include "game/promo/SDKManager.h"

namespace game {
namespace promo {

std::string serverUrl() {
    std::string url = eng::HostSettings::getInstance().get(eng::HostSettings::kServerUrl);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

bool post(const std::string& endpoint, const std::string& body, const std::string& tag,
          eng::HttpClient::Callback callback) {
    std::string base = serverUrl();
    if (base.empty()) return false;
    if (!callback) callback = [](const eng::HttpResponse&) {};
    eng::HttpClient::getInstance().post(base + "/v1/api/" + endpoint, tag, body, std::move(callback));
    return true;
}

void getPicture(const std::string& url, eng::HttpClient::Callback callback) {
    eng::HttpClient::getInstance().get(url, "http_downAD", std::move(callback));
}

bool isAnswer(const eng::HttpResponse& response) { return response.success && response.status == 200; }

const rapidjson::Value* replyData(const eng::HttpResponse& response, rapidjson::Document& doc) {
    if (!isAnswer(response)) return nullptr;
    doc.Parse(response.body.c_str(), response.body.size());
    if (doc.HasParseError() || !doc.IsObject()) return nullptr;
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsObject()) return nullptr;
    return &data->value;
}

std::string text(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return "";
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

int intValue(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    if (member == object.MemberEnd()) return 0;
    const rapidjson::Value& v = member->value;
    if (v.IsInt()) return v.GetInt();
    return 0;
}

std::vector<std::string> texts(const rapidjson::Value& object, const char* name) {
    std::vector<std::string> out;
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsArray()) return out;
    for (const rapidjson::Value& element : member->value.GetArray())
        if (element.IsString()) out.emplace_back(element.GetString(), element.GetStringLength());
    return out;
}

std::shared_ptr<eng::Image> decodePicture(const std::string& bytes) {
    auto image = std::make_shared<eng::Image>();
    image->initWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return image;
}


void setPicture(eng::Node* node, const eng::Image& image) {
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

std::string advertListBody() {
    QzADManager* ids = QzADManager::getInstance();
    return "country=" + ids->getCountry() + "&app_code=" + ids->getAppCode() + "&mac_ip=" + ids->getMac_Ip();
}

const eng::Image* pictureAt(const std::vector<std::shared_ptr<eng::Image>>& images, int index) {
    if (index < 0 || static_cast<size_t>(index) >= images.size()) return nullptr;
    return images[static_cast<size_t>(index)].get();
}

void fillSlots(eng::Node* container, size_t count, const std::function<void(eng::Node*, int)>& fillSlot) {
    std::vector<eng::Node*> children = container->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (i < count)
            fillSlot(children[i], static_cast<int>(i));
        else
            children[i]->setVisible(false);
    }
}

void openAdvert(const std::string& iosId, const std::string& advertCode) {
    SDKManager::getInstance()->onOpenOther(iosId);
    QzADManager::getInstance()->onClickADHttp(advertCode);
}

void showInSlot(eng::Node* slot, const eng::Image& image) {
    const auto& children = slot->getChildren();
    if (children.size() > 0) {
        children[0]->setVisible(true);
        setPicture(children[0], image);
    }
    if (children.size() > 1) children[1]->setVisible(false);
}

void retryLater(eng::Node* node, std::function<void()> again) {
    node->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::CallFunc::create(std::move(again))));
}

}  // namespace promo
}  // namespace game
