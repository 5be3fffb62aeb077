#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "engine/net/HttpClient.h"

namespace eng {
class Image;
class Node;
}

namespace game {
namespace promo {

// Picture slots of the house-advert strips: a list of pictures from a reply is read up to
// this many, the rest is dropped unread.
constexpr size_t kAdvertPictureSlots = 3;
// Apps of the promoted-apps list kept from a reply (twelve rows of the more-games list).
constexpr size_t kMaxApps = 48;
// Bytes of decoded pictures the promotion side keeps at any time, all feeds and app icons
// together; a picture that would go beyond it is kept as an empty picture.
constexpr size_t kPictureBudget = 64u * 1024u * 1024u;

// The promotion server's base URL from the host settings, without trailing slashes; "" when
// none is set, and "" (with one warning on standard error) when it is not an http or https
// URL.
std::string serverUrl();
// "http://" or "https://" followed by something.
bool isHttpUrl(const std::string& url);
// The longest package id and store link handed to the Java part.
constexpr size_t kMaxPackageIdLength = 255;
constexpr size_t kMaxStoreLinkLength = 2048;
// Letters, digits, "_" and "." only, at least one and at most kMaxPackageIdLength.
bool isPackageId(const std::string& id);
// What the Java part may be asked to open for a promoted app or advert: a package id
// (as isPackageId) or an http or https store link without spaces or control characters, of
// at most kMaxStoreLinkLength.
bool isStoreLink(const std::string& link);

using Fields = std::vector<std::pair<std::string, std::string>>;
// "a=1&b=x%26y": the fields in order, names and values URL-encoded.
std::string formBody(const Fields& fields);

// POSTs an encoded body to <server>/v1/api/<endpoint>. Returns false, sending nothing, when
// no server is set.
bool post(const std::string& endpoint, const std::string& body, const std::string& tag,
          eng::HttpClient::Callback callback = {});
// GETs a picture, tag "http_downAD" unless another is given. The engine decodes a good reply
// off the main thread, within kPictureBudget, before the callback runs (pictureOf).
void getPicture(const std::string& url, eng::HttpClient::Callback callback);
void getPicture(const std::string& url, const std::string& tag, eng::HttpClient::Callback callback);

// A reply counts as an answer only when the transfer succeeded with status 200.
bool isAnswer(const eng::HttpResponse& response);

// Parses a reply body into `doc` without recursion, so no nesting depth can exhaust the
// stack. False when it is not JSON.
bool parseReply(const std::string& body, rapidjson::Document& doc);
// Parses an answered reply and finds its "data" object; null when the reply is no answer, does
// not parse, or has no object "data".
const rapidjson::Value* replyData(const eng::HttpResponse& response, rapidjson::Document& doc);

// Members of a reply object: a missing or mistyped text reads as "", a missing or mistyped
// integer as 0; a value that is not an object has no members.
std::string text(const rapidjson::Value& object, const char* name);
int intValue(const rapidjson::Value& object, const char* name);
// A picture list: the text elements of an array member, at most `limit` of them; non-text
// elements are skipped, a missing or mistyped member gives nothing.
std::vector<std::string> texts(const rapidjson::Value& object, const char* name,
                               size_t limit = kAdvertPictureSlots);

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
// The fields of an advert-list request: country, application code and install id.
Fields advertListFields();
// The same, encoded as a body.
std::string advertListBody();

// Decodes a picture reply here; an undecodable body, or one that would take the pictures kept
// beyond kPictureBudget, gives an empty picture (the size is checked before any pixel is
// decoded). Its bytes count against the budget for as long as the picture lives.
std::shared_ptr<eng::Image> decodePicture(const std::string& bytes);
// The picture of a reply to getPicture, decoded off the main thread as it came; a reply made
// some other way is decoded here, by decodePicture.
std::shared_ptr<eng::Image> pictureOf(const eng::HttpResponse& response);
// Bytes of decoded pictures alive now.
size_t keptPictureBytes();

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
