#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace server {

class FormBody;

// One advert as the database keeps it; picture members hold picture names (see pictures()).
struct Advert {
    int64_t advertId = 0;
    int type = 0;
    std::string advertCode, advertName, advertBag, iosId;
    std::string bannerImage, advertImage, portraitImage, shuMp4Image;
    std::vector<std::string> portraitImages, landscapeImages;
};

struct App {
    std::string appName, appUrl, appImage, appBag;
};

struct Picture {
    std::string data;
    std::string contentType;
};

// The server's SQLite database: adverts, promoted apps, privacy texts, pictures and the
// reports the game sends. Every statement is prepared with bound values. Safe to use from
// the HTTP server's worker threads (one connection behind a mutex).
class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating when missing) the database and its tables, in WAL mode with normal
    // syncing, so that recording a report is not a synced transaction of its own. A database
    // that exists but cannot be written (its file, or its folder, read only) is opened read
    // only: it serves what it holds, and recording a report fails.
    bool open(const std::string& path, std::string& error);
    // What is wrong with the open database, one message each: it fails its integrity check,
    // it cannot be written (reports would be lost; then nothing else is said of it), or it is
    // not in WAL mode. Empty when all is well.
    std::vector<std::string> problems();
    // True when it holds no advert, no app and no privacy text.
    bool isEmpty();
    // Fills an empty database from DIR/sample.json and the pictures under DIR/pictures/, in
    // one transaction: on any error nothing is stored.
    bool seed(const std::string& sampleDir, std::string& error);

    // The next advert of that type, taking turns among them; none when there is none.
    std::optional<Advert> nextAdvert(int type);
    // Apps in list order, at most `limit` (negative: all).
    std::vector<App> apps(int64_t limit);
    // The privacy text for a locale code, else the "en-US" one, else none.
    std::optional<std::string> privacyText(const std::string& locale);
    std::optional<Picture> picture(const std::string& name);
    // Records a report: the endpoint, the known form fields, the whole body and the time.
    bool recordReport(const std::string& endpoint, const FormBody& form, const std::string& body);

    // Picture names are plain file names: letters, digits, '.', '_' and '-', not starting with '.'.
    static bool isPictureName(const std::string& name);

private:
    bool exec(const char* sql, std::string& error);
    bool openWritable(const std::string& path, std::string& error);
    bool openReadOnly(const std::string& path, std::string& error);
    void close();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<int, int64_t> turns_;  // per advert type, how many were handed out
};

}  // namespace server
