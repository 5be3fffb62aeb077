#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/net/HttpClient.h"

namespace eng {
class Image;
class Node;
}

namespace game {
namespace promo {

// The promotion server's base URL from the host settings; "" when none is set.
std::string serverUrl();

// POSTs `body` as it is to <server>/v1/api/<endpoint>. Returns false, sending nothing, when no
// server is set.
bool post(const std::string& endpoint, const std::string& body, const std::string& tag,
          eng::HttpClient::Callback callback = {});
// GETs a picture, tag "http_downAD".
void getPicture(const std::string& url, eng::HttpClient::Callback callback);

// A reply counts as an answer only when the transfer succeeded with status 200.
bool isAnswer(const eng::HttpResponse& response);

// Parses an answered reply and finds its "data" object; null when the reply is no answer, does
// not parse, or has no object "data".
const rapidjson::Value* replyData(const eng::HttpResponse& response, rapidjson::Document& doc);

// Members of a reply object: a missing or mistyped text reads as "", a missing or mistyped
// integer as 0, a missing array or non-text elements give nothing.
std::string text(const rapidjson::Value& object, const char* name);
int intValue(const rapidjson::Value& object, const char* name);
std::vector<std::string> texts(const rapidjson::Value& object, const char* name);

// The members every advert of the promotion server carries.
struct AdvertFields {
    int advert_id = 0;
    std::string advert_code;
    std::string advert_name;
    std::string advert_bag;
    std::string ios_id;
};
// Reads them from a reply's "data"; a missing or mistyped member reads as 0 or "".
void readAdvertFields(const rapidjson::Value& data, AdvertFields& advert);
// The body of an advert-list request: country, application code and install id.
std::string advertListBody();

// Decodes a picture reply; an undecodable body gives an empty picture.
std::shared_ptr<eng::Image> decodePicture(const std::string& bytes);


// Picture `index` of an advert's list, or null while it is still coming or out of range.
const eng::Image* pictureAt(const std::vector<std::shared_ptr<eng::Image>>& images, int index);
// Fills a container's slots: child i gets picture i through `fillSlot` for i below `count`;
// the children beyond are hidden. Works on a copy, since filling may change the children.
void fillSlots(eng::Node* container, size_t count, const std::function<void(eng::Node*, int)>& fillSlot);
// The player tapped an advert: opens its page and reports the click.
void openAdvert(const std::string& iosId, const std::string& advertCode);

// Shows a picture in a slot node: child 0 made visible with the picture, child 1 (the waiting
// sign) hidden.
void showInSlot(eng::Node* slot, const eng::Image& image);
// Runs `again` on `node` after 0.5 s (stopped when the node leaves the scene).
void retryLater(eng::Node* node, std::function<void()> again);
// Makes a texture of the picture and gives it to a sprite node; an empty picture leaves the
// sprite as it is.
void setPicture(eng::Node* node, const eng::Image& image);

}  // namespace promo
}  // namespace game
