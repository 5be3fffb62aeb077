#include "server/src/Store.h"

#include <sqlite3.h>

#include <rapidjson/document.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "server/src/FormBody.h"

namespace server {

namespace {

// A prepared statement with bound values; finalized when it goes out of scope.
class Statement {
public:
    // A failed prepare leaves stmt_ null. The binds then do nothing and row() and run() return
    // false, so callers can chain binds and check only the last step. Parameters count from 1,
    // result columns from 0.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so temporaries such as the
        // result of member() may be bound. The explicit length keeps embedded zero bytes.
        if (stmt_) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, int64_t v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bindBlob(int i, const std::string& bytes) {
        // An empty string still has a non-null data(), so an empty file is stored as a zero-length
        // blob and not as NULL, which the NOT NULL column would refuse.
        if (stmt_) sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // One step: true while a row is there.
    bool row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    // Runs a statement that returns no rows.
    bool run() {
        if (!stmt_) return false;
        int rc = sqlite3_step(stmt_);
        // A returned row counts as success too; its content is dropped.
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    // Call this, blob() and integer() only after row() has returned true. SQLite owns the returned
    // pointer and may invalidate it on the next step, hence the copy. A NULL column reads as an
    // empty string, so the two can't be told apart here.
    std::string text(int col) const {
        const unsigned char* t = sqlite3_column_text(stmt_, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    std::string blob(int col) const {
        const void* b = sqlite3_column_blob(stmt_, col);
        return b ? std::string(static_cast<const char*>(b), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    // The message belongs to the connection, not to this statement: read it before another call on
    // the same connection replaces it.
    std::string error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs on each writable open. IF NOT EXISTS leaves a table that is already there untouched, so a
// column added here does not reach existing databases. The table names are repeated in
// openReadOnly(), which must be kept in step.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS adverts (
  advert_id INTEGER PRIMARY KEY,
  type INTEGER NOT NULL,
  advert_code TEXT NOT NULL DEFAULT '',
  advert_name TEXT NOT NULL DEFAULT '',
  advert_bag TEXT NOT NULL DEFAULT '',
  ios_id TEXT NOT NULL DEFAULT '',
  banner_image TEXT NOT NULL DEFAULT '',
  advert_image TEXT NOT NULL DEFAULT '',
  portrait_image TEXT NOT NULL DEFAULT '',
  shu_mp4_image TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS advert_images (
  advert_id INTEGER NOT NULL REFERENCES adverts(advert_id),
  orientation TEXT NOT NULL CHECK (orientation IN ('portrait', 'landscape')),
  position INTEGER NOT NULL,
  picture TEXT NOT NULL,
  PRIMARY KEY (advert_id, orientation, position));
CREATE TABLE IF NOT EXISTS apps (
  position INTEGER PRIMARY KEY,
  app_name TEXT NOT NULL DEFAULT '',
  app_url TEXT NOT NULL DEFAULT '',
  app_image TEXT NOT NULL DEFAULT '',
  app_bag TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS privacy_texts (
  locale TEXT PRIMARY KEY,
  content TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS pictures (
  name TEXT PRIMARY KEY,
  content_type TEXT NOT NULL,
  data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  endpoint TEXT NOT NULL,
  country TEXT, app_code TEXT, mac_ip TEXT, advert_id TEXT, advert_code TEXT, advert_bag TEXT, app_bag TEXT,
  body TEXT NOT NULL,
  received_at TEXT NOT NULL);
)SQL";

// Needs an object. A missing member and one that is not a string both give an empty string, so an
// "advert_code" of 7 is stored as ''.
std::string member(const rapidjson::Value& obj, const char* name) {
    auto it = obj.FindMember(name);
    return it != obj.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                         : std::string();
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The comparison is case-sensitive: "a.png" gives image/png, but "a.PNG" falls through to
// application/octet-stream.
std::string contentTypeOf(const std::string& name) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        // The size test comes first, since the subtraction would wrap around for a name shorter
        // than the extension.
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".mp4")) return "video/mp4";
    return "application/octet-stream";
}

std::string utcNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills the caller's own struct, whereas gmtime shares a static one between threads.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

Store::~Store() { close(); }

// seed() joins these names to a folder path, so '/' must stay out of the accepted set. "a.b.png"
// passes, "../a.png" fails on its first character and "x/a.png" on the slash. Ranges are spelled
// out so that the result doesn't depend on the locale.
bool Store::isPictureName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

// Accepts several statements separated by semicolons and stops at the first that fails; earlier
// ones stay in effect unless a transaction is rolled back. Rows are discarded, and `error` is
// written only on failure.
bool Store::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    // SQLite allocated the message, so SQLite must free it; null is allowed.
    sqlite3_free(message);
    return false;
}

bool Store::open(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    if (openWritable(path, error)) return true;
    // A database that cannot be written (the file, or the folder that WAL mode needs) is
    // still served as it is, read only; problems() says so.
    std::string whyNot = error;
    if (openReadOnly(path, error)) return true;
    error = whyNot;
    return false;
}

// Takes no lock, since the open helpers call it with mutex_ held. Closing a null handle does
// nothing, so it may run on a store that was never opened.
void Store::close() {
    sqlite3_close(db_);
    db_ = nullptr;
}

bool Store::openWritable(const std::string& path, std::string& error) {
    // Success does not prove that the file can be written: SQLite falls back to a read-only
    // connection when the file is write-protected. That is why problems() asks the connection
    // itself. A failed open usually still yields a handle, which holds the message and must be
    // closed.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = path + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
        close();
        return false;
    }
    // Waits up to 2000 ms for a lock held by another connection before reporting the database as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL may be refused (a database that cannot be written): problems() says so.
    std::string ignored;
    exec("PRAGMA journal_mode = WAL;", ignored);
    // Foreign keys are a per-connection setting, so they are turned on at each open.
    if (!exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;", error) || !exec(kSchema, error)) {
        error = path + ": " + error;
        close();
        return false;
    }
    return true;
}

bool Store::openReadOnly(const std::string& path, std::string& error) {
    // As a URI, so that the read-only and immutable modes can be asked for.
    std::string uri = "file:";
    for (char c : path) {
        // These characters have a meaning of their own in a URI and are percent-encoded from their
        // two hex digits: '?' is 0x3F, so "a?b.db" becomes "file:a%3Fb.db". Left as it is, the '?'
        // would end the path and start the parameters.
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[c & 15];
        } else {
            uri += c;
        }
    }
    // A WAL database whose folder cannot be written has no shared-memory file to read through:
    // then it is read as it stands on disk (immutable).
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        if (sqlite3_open_v2((uri + mode).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            // Opening alone doesn't show that the content can be read, so a first query decides
            // whether this mode works. If it returns no row, the loop goes on to the next mode.
            Statement tables(db_,
                             "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                             "('adverts', 'advert_images', 'apps', 'privacy_texts', 'pictures', 'reports')");
            if (tables.row()) {
                // All six tables of kSchema must be there already, since missing ones cannot be
                // created on a read-only connection. A new table has to be added to both the list
                // and this number.
                if (tables.integer(0) == 6) return true;
                error = path + ": cannot be written and has not the server's tables";
                close();
                return false;
            }
            error = path + ": " + tables.error();
        }
        close();
    }
    return false;
}

std::vector<std::string> Store::problems() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> found;
    {
        Statement check(db_, "PRAGMA integrity_check");
        std::string result;
        int rows = 0;
        // A sound database gives the single row "ok"; a damaged one gives a row per fault, of
        // which the first five are joined with "; ".
        while (check.row() && rows < 5) {
            if (rows++ > 0) result += "; ";
            result += check.text(0);
        }
        if (!check.ok()) result = check.error();
        // An empty result means that the check stopped before its first row, so the connection's
        // error is reported instead.
        if (result != "ok") found.push_back(path_ + " fails its integrity check: " + (result.empty() ? check.error() : result));
    }
    if (sqlite3_db_readonly(db_, "main") != 0) {
        // One warning says it all: nothing of it can be changed, its journal mode included.
        found.push_back(path_ + " cannot be written: reports will not be recorded");
        return found;
    } else {
        // A database may open for writing and still refuse it (its folder, a lock, the disk).
        std::string error;
        // Creating and dropping a table forces a real write yet leaves no table behind. BEGIN
        // IMMEDIATE asks for the write lock at once, so a lock held elsewhere shows up here as
        // well.
        if (!exec("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS write_probe (x); DROP TABLE write_probe; COMMIT;", error)) {
            std::string ignored;
            // Without this, a failure after BEGIN would leave the transaction open on the shared
            // connection. If BEGIN itself failed there is nothing to roll back, and that error is
            // ignored.
            exec("ROLLBACK", ignored);
            found.push_back(path_ + " cannot be written (" + error + "): reports will not be recorded");
        }
    }
    {
        Statement mode(db_, "PRAGMA journal_mode");
        const std::string journal = mode.row() ? mode.text(0) : std::string();
        if (journal != "wal") found.push_back(path_ + " is not in WAL mode (journal mode \"" + journal + "\")");
    }
    return found;
}

bool Store::isEmpty() {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(db_,
                "SELECT (SELECT COUNT(*) FROM adverts) + (SELECT COUNT(*) FROM apps) + (SELECT COUNT(*) FROM privacy_texts)");
    // A failed query answers false, so a database that can't be read is not taken for an empty
    // one. Stored reports don't count: a database holding only those is still empty.
    return s.row() && s.integer(0) == 0;
}

bool Store::seed(const std::string& sampleDir, std::string& error) {
    const std::string jsonPath = sampleDir + "/sample.json";
    std::string text;
    if (!readFile(jsonPath, text)) {
        error = jsonPath + ": cannot read the sample data";
        return false;
    }
    rapidjson::Document doc;
    // The iterative parser keeps its state off the call stack, so deep nesting in the file cannot
    // exhaust it.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = jsonPath + ": not a JSON object";
        return false;
    }

    // Reading and parsing are done before the lock is taken, so a bad file fails without a
    // transaction to undo.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!exec("BEGIN IMMEDIATE", error)) return false;
    std::set<std::string> pictureNames;
    // Every error exit from here on must go through this, or the transaction stays open. An
    // argument such as s.error() is evaluated before the ROLLBACK can replace the connection's
    // message.
    auto fail = [&](const std::string& message) {
        std::string ignored;
        exec("ROLLBACK", ignored);
        error = jsonPath + ": " + message;
        return false;
    };
    // Passes the name through unchanged while noting it for the picture loop at the end. An empty
    // name means no picture and is not noted.
    auto picture = [&](const std::string& name) {
        if (!name.empty()) pictureNames.insert(name);
        return name;
    };

    auto adverts = doc.FindMember("adverts");
    if (adverts != doc.MemberEnd() && adverts->value.IsArray()) {
        for (const auto& a : adverts->value.GetArray()) {
            // Presence is tested before indexing, because RapidJSON's operator[] asserts that the
            // member exists.
            if (!a.IsObject() || !a.HasMember("advert_id") || !a["advert_id"].IsInt64() || !a.HasMember("type") ||
                !a["type"].IsInt())
                return fail("an advert needs an integer \"advert_id\" and \"type\"");
            const int64_t id = a["advert_id"].GetInt64();
            Statement s(db_,
                        "INSERT INTO adverts (advert_id, type, advert_code, advert_name, advert_bag, ios_id, banner_image, "
                        "advert_image, portrait_image, shu_mp4_image) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            s.bind(1, id).bind(2, static_cast<int64_t>(a["type"].GetInt()));
            s.bind(3, member(a, "advert_code")).bind(4, member(a, "advert_name")).bind(5, member(a, "advert_bag"));
            s.bind(6, member(a, "ios_id")).bind(7, picture(member(a, "banner_image")));
            s.bind(8, picture(member(a, "advert_image"))).bind(9, picture(member(a, "portrait_image")));
            s.bind(10, picture(member(a, "shu_mp4_image")));
            // The advert row goes in before its images, which refer to it by foreign key. A
            // repeated advert_id fails here on the primary key and undoes the whole seed.
            if (!s.run()) return fail("advert " + std::to_string(id) + ": " + s.error());
            for (const char* kind : {"p_images_arr", "l_images_arr"}) {
                auto arr = a.FindMember(kind);
                if (arr == a.MemberEnd()) continue;
                if (!arr->value.IsArray()) return fail(std::string(kind) + " must be an array of picture names");
                int64_t position = 0;
                for (const auto& p : arr->value.GetArray()) {
                    if (!p.IsString()) return fail(std::string(kind) + " must be an array of picture names");
                    Statement img(db_,
                                  "INSERT INTO advert_images (advert_id, orientation, position, picture) VALUES (?, ?, ?, ?)");
                    // The first letter picks one of the two words that the table's CHECK allows. A
                    // "p_images_arr" of ["a.png", "b.png"] gives portrait rows at positions 0 and
                    // 1; the landscape list starts again at 0.
                    img.bind(1, id).bind(2, std::string(kind[0] == 'p' ? "portrait" : "landscape")).bind(3, position++);
                    img.bind(4, picture(p.GetString()));
                    if (!img.run()) return fail(img.error());
                }
            }
        }
    }

    auto apps = doc.FindMember("apps");
    if (apps != doc.MemberEnd() && apps->value.IsArray()) {
        int64_t position = 1;
        for (const auto& a : apps->value.GetArray()) {
            if (!a.IsObject()) return fail("an app must be an object");
            Statement s(db_, "INSERT INTO apps (position, app_name, app_url, app_image, app_bag) VALUES (?, ?, ?, ?, ?)");
            s.bind(1, position++).bind(2, member(a, "app_name")).bind(3, member(a, "app_url"));
            s.bind(4, picture(member(a, "app_image"))).bind(5, member(a, "app_bag"));
            if (!s.run()) return fail(s.error());
        }
    }

    auto privacy = doc.FindMember("privacy");
    if (privacy != doc.MemberEnd() && privacy->value.IsObject()) {
        for (const auto& m : privacy->value.GetObject()) {
            if (!m.value.IsString()) return fail("a privacy text must be a string");
            Statement s(db_, "INSERT INTO privacy_texts (locale, content) VALUES (?, ?)");
            s.bind(1, std::string(m.name.GetString(), m.name.GetStringLength()));
            s.bind(2, std::string(m.value.GetString(), m.value.GetStringLength()));
            // RapidJSON keeps duplicate members, so a locale listed twice fails here on the
            // primary key.
            if (!s.run()) return fail(s.error());
        }
    }

    // The set holds each name once, so a picture shared by several adverts or apps is read and
    // inserted a single time, as the primary key requires.
    for (const std::string& name : pictureNames) {
        // Checked before the name becomes part of a path.
        if (!isPictureName(name)) return fail("\"" + name + "\" is not a plain picture file name");
        std::string bytes;
        const std::string path = sampleDir + "/pictures/" + name;
        if (!readFile(path, bytes)) return fail("cannot read the picture " + path);
        Statement s(db_, "INSERT INTO pictures (name, content_type, data) VALUES (?, ?, ?)");
        s.bind(1, name).bind(2, contentTypeOf(name)).bindBlob(3, bytes);
        if (!s.run()) return fail(s.error());
    }
    if (!exec("COMMIT", error)) return fail(error);
    return true;
}

std::optional<Advert> Store::nextAdvert(int type) {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t count = 0;
    {
        Statement c(db_, "SELECT COUNT(*) FROM adverts WHERE type = ?");
        c.bind(1, static_cast<int64_t>(type));
        if (!c.row()) return std::nullopt;
        count = c.integer(0);
    }
    // Also keeps the modulo below from dividing by zero, and keeps types without adverts out of
    // turns_.
    if (count == 0) return std::nullopt;
    int64_t& turn = turns_[type];
    // With three adverts of a type, successive calls give offsets 0, 1, 2, 0. A type's counter
    // starts at 0 and lives only in memory, so the rotation begins again after a restart.
    const int64_t offset = turn++ % count;

    Statement s(db_,
                "SELECT advert_id, type, advert_code, advert_name, advert_bag, ios_id, banner_image, advert_image, "
                "portrait_image, shu_mp4_image FROM adverts WHERE type = ? ORDER BY advert_id LIMIT 1 OFFSET ?");
    // ORDER BY advert_id gives the offset a fixed meaning from one call to the next.
    s.bind(1, static_cast<int64_t>(type)).bind(2, offset);
    if (!s.row()) return std::nullopt;
    Advert a;
    a.advertId = s.integer(0);
    a.type = static_cast<int>(s.integer(1));
    a.advertCode = s.text(2);
    a.advertName = s.text(3);
    a.advertBag = s.text(4);
    a.iosId = s.text(5);
    a.bannerImage = s.text(6);
    a.advertImage = s.text(7);
    a.portraitImage = s.text(8);
    a.shuMp4Image = s.text(9);

    Statement img(db_, "SELECT orientation, picture FROM advert_images WHERE advert_id = ? ORDER BY orientation, position");
    img.bind(1, a.advertId);
    while (img.row()) (img.text(0) == "portrait" ? a.portraitImages : a.landscapeImages).push_back(img.text(1));
    return a;
}

std::vector<App> Store::apps(int64_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<App> out;
    Statement s(db_, "SELECT app_name, app_url, app_image, app_bag FROM apps ORDER BY position LIMIT ?");
    s.bind(1, limit);  // a negative limit means no limit in SQLite
    while (s.row()) out.push_back(App{s.text(0), s.text(1), s.text(2), s.text(3)});
    return out;
}

std::optional<std::string> Store::privacyText(const std::string& locale) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An exact match on the code comes first: with no "fr-CA" row, that request goes straight to
    // "en-US", without trying "fr".
    for (const std::string& key : {locale, std::string("en-US")}) {
        Statement s(db_, "SELECT content FROM privacy_texts WHERE locale = ?");
        s.bind(1, key);
        if (s.row()) return s.text(0);
    }
    return std::nullopt;
}

std::optional<Picture> Store::picture(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(db_, "SELECT data, content_type FROM pictures WHERE name = ?");
    s.bind(1, name);
    if (!s.row()) return std::nullopt;
    return Picture{s.blob(0), s.text(1)};
}

bool Store::recordReport(const std::string& endpoint, const FormBody& form, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(db_,
                "INSERT INTO reports (endpoint, country, app_code, mac_ip, advert_id, advert_code, advert_bag, app_bag, "
                "body, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, endpoint);
    int col = 2;
    // The order must match columns 2 to 8 of the INSERT. `col` advances for absent fields too, so
    // each later value keeps its own column.
    for (const char* field : {"country", "app_code", "mac_ip", "advert_id", "advert_code", "advert_bag", "app_bag"}) {
        // A field the report does not carry stays NULL.
        if (form.has(field)) s.bind(col, form.get(field));
        ++col;
    }
    s.bind(9, body).bind(10, utcNow());
    return s.run();
}

}  // namespace server
