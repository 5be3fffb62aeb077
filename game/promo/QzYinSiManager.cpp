#include "game/promo/QzYinSiManager.h"

#include "engine/net/HttpClient.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzAppManager.h"

namespace game {

QzYinSiManager* QzYinSiManager::getInstance() { return Singleton<QzYinSiManager>::get(); }

std::string QzYinSiManager::getYinSiInfo() {
    if (!loadIdle) return "";
    if (yinSiInfo.empty()) {
        onLoadYinSiHttp();
        return "";
    }
    return yinSiInfo;
}

void QzYinSiManager::onLoadYinSiHttp() {
    loadIdle = false;
    const bool sent = promo::post("protocolCalvetra", promo::formBody({{"country", QzAppManager::getInstance()->getCountry()}}),
                                  "http_loadYinSi",
                                  [](const eng::HttpResponse& r) { QzYinSiManager::getInstance()->onResponseCallback_Load(r); });
    // Without a server no reply will ever come.
    if (!sent) loadIdle = true;
}

void QzYinSiManager::onResponseCallback_Load(const eng::HttpResponse& response) {
    loadIdle = true;
    if (!promo::isAnswer(response)) return;
    rapidjson::Document doc;
    if (!promo::parseReply(response.body, doc) || !doc.IsObject()) return;
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd()) return;
    // A "data" that is no object has no "content": the empty content is stored.
    decodeNeiRong(promo::text(data->value, "content"));
}

void QzYinSiManager::decodeNeiRong(const std::string& content) {
    std::string lines;
    for (const std::string& paragraph : decodeNeiRongQie(content, "</p>"))
        for (const std::string& piece : decodeNeiRongQie(paragraph, "<br/>")) lines += decodeNeiRongQu(piece) + "\n";
    yinSiInfo = lines;
}

std::vector<std::string> QzYinSiManager::decodeNeiRongQie(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    size_t from = 0;
    if (!delimiter.empty()) {
        for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, from)) {
            pieces.push_back(text.substr(from, at - from));
            from = at + delimiter.size();
        }
    }
    if (from < text.size()) pieces.push_back(text.substr(from));
    if (pieces.empty()) pieces.push_back(text);
    return pieces;
}

// Taking out the first "<" with the first ">" after it, again and again, leaves no "<" before
// the place of the cut; so one pass from left to right gives the same text, in linear time
// however many tags a reply holds. The same holds for the character references.
std::string QzYinSiManager::decodeNeiRongQu(std::string piece) {
    auto replacePairs = [](const std::string& text, char open, char close, const char* with) {
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        for (;;) {
            const size_t start = text.find(open, from);
            const size_t end = start == std::string::npos ? std::string::npos : text.find(close, start);
            if (end == std::string::npos) break;
            out.append(text, from, start - from);
            out += with;
            from = end + 1;
        }
        out.append(text, from, std::string::npos);
        return out;
    };
    return replacePairs(replacePairs(piece, '<', '>', ""), '&', ';', " ");
}

}  // namespace game
