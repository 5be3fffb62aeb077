/*
 * Tests the promotion server at three levels: in process over HTTP, through direct calls to its
 * store, form parser and option parser, and as the built program run in a child process. The
 * fixture seeds a database, binds the server to a free port and runs it on its own thread; tests
 * then send requests with an HTTP client and look behind the replies with SQL on the same database
 * file. The program tests read the address from the child's standard output and judge the run by
 * its exit status and standard error. Databases that tests create live in temporary folders
 * removed with their owner.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "server/src/FormBody.h"
#include "server/src/Options.h"
#include "server/src/PromotionServer.h"
#include "server/src/Store.h"
#include "tests/support/SqliteQuery.h"

namespace {

const std::string kSample = LUNAVELLE_SERVER_SAMPLE_DIR;

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the unique name over the six X's in place, so the template must be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/lunavelle-server-test-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    // Takes the whole folder, including any files SQLite has put beside a database. The quotes
    // keep the path one word for the shell.
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

// On malformed text the fresh document stays null, so a later IsObject() check fails instead of a
// member lookup running on nothing.
rapidjson::Document parse(const std::string& body) {
    rapidjson::Document doc;
    doc.Parse(body.c_str());
    return doc;
}

using test::query;

// A server in process on a free loopback port, its database seeded from the sample data.
class ServerTest : public ::testing::Test {
protected:
    // The order matters. Port 0 asks the system for a free port, so the number is known only after
    // bind(), and the public URL built from it must be set before the first reply carries picture
    // URLs.
    void SetUp() override {
        db = dir.path + "/promo.sqlite";
        std::string error;
        ASSERT_TRUE(store.open(db, error)) << error;
        // A new file must hold no data, so that the ids and counts the tests expect come from the
        // sample alone.
        ASSERT_TRUE(store.isEmpty());
        ASSERT_TRUE(store.seed(kSample, error)) << error;
        ASSERT_TRUE(server.bind("127.0.0.1", 0, error)) << error;
        base = "http://127.0.0.1:" + std::to_string(server.port());
        server.setPublicUrl(base);
        // run() holds its thread while the server serves, hence the separate one. The loop after
        // it keeps the test from going on before the server reports that it is running.
        thread = std::thread([this] { server.run(); });
        while (!server.isRunning()) std::this_thread::yield();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }
    void TearDown() override {
        // stop() has to come before join(), which waits for run() to return. The thread is not
        // joinable when an assertion in SetUp failed before starting it, and TearDown still runs
        // then.
        server.stop();
        if (thread.joinable()) thread.join();
    }

    // A POST as the game sends it: the body raw, no headers of its own.
    httplib::Result post(const std::string& endpoint, const std::string& body) {
        return client->Post(("/v1/api/" + endpoint).c_str(), body, "application/x-www-form-urlencoded");
    }

    // Members are destroyed in reverse order, so the folder is declared first and goes last, after
    // the client, the server and the store that has its database open there. The server refers to
    // the store and must follow it.
    TempDir dir;
    std::string db, base;
    server::Store store;
    server::PromotionServer server{store};
    std::thread thread;
    std::unique_ptr<httplib::Client> client;
};

// Each case posts one body and hands the reply's "data" object to its own check, after the loop
// has tested what all the replies share: status, content type and shape.
TEST_F(ServerTest, ListEndpointsReplyWithTheirDataMembers) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. The prefix
    // holds the port picked for this run.
    auto isUrl = [&](const rapidjson::Value& v) {
        return v.IsString() && std::string(v.GetString()).rfind(base + "/pictures/", 0) == 0;
    };
    const char* advertTexts[] = {"advert_code", "advert_name", "advert_bag", "ios_id"};
    struct Case {
        std::string endpoint, body;
        // An ASSERT that fails inside a check leaves only that lambda; the loop then goes on with
        // the next case.
        std::function<void(const rapidjson::Value& data)> check;
    };
    const std::vector<Case> cases = {
        {"advertNew", "country=en-US&app_code=R7203016&mac_ip=1798372800123&type=3",
         [&](const rapidjson::Value& d) {
             // The id is a JSON number, while the members in advertTexts are JSON strings.
             ASSERT_TRUE(d["advert_id"].IsInt());
             for (const char* m : advertTexts) EXPECT_TRUE(d[m].IsString()) << m;
             EXPECT_TRUE(isUrl(d["banner_image"]));
         }},
        {"advert", "country=en-US&app_code=R7203016&mac_ip=1798372800123",
         [&](const rapidjson::Value& d) {
             ASSERT_TRUE(d["advert_id"].IsInt());
             for (const char* m : advertTexts) EXPECT_TRUE(d[m].IsString()) << m;
             for (const char* m : {"banner_image", "advert_image", "portrait_image", "shu_mp4_image"})
                 EXPECT_TRUE(isUrl(d[m])) << m;
             for (const char* m : {"p_images_arr", "l_images_arr"}) {
                 ASSERT_TRUE(d[m].IsArray()) << m;
                 // Without this an empty array would pass, as the loop below would have nothing to
                 // look at.
                 ASSERT_GT(d[m].Size(), 0u) << m;
                 for (const auto& u : d[m].GetArray()) EXPECT_TRUE(isUrl(u)) << m;
             }
         }},
        {"appList", "id=2&country=en-US&limit=1000",
         [&](const rapidjson::Value& d) {
             ASSERT_TRUE(d["apps"].IsArray());
             // The limit of 1000 is far above the sample's ten apps, so the whole list comes back;
             // the next case shows a limit of 2 cutting it to two. The fixed entry at index 1 also
             // pins the order.
             ASSERT_EQ(d["apps"].Size(), 10u);
             EXPECT_STREQ(d["apps"][1]["app_bag"].GetString(), "org.lunavelle.game");
             for (const auto& a : d["apps"].GetArray()) {
                 for (const char* m : {"app_name", "app_url", "app_bag"}) EXPECT_TRUE(a[m].IsString()) << m;
                 EXPECT_TRUE(isUrl(a["app_image"]));
             }
         }},
        {"appList", "id=2&country=en-US&limit=2",
         [&](const rapidjson::Value& d) { EXPECT_EQ(d["apps"].Size(), 2u); }},
        {"protocolCalvetra", "country=zh-CN",
         [&](const rapidjson::Value& d) {
             EXPECT_NE(std::string(d["content"].GetString()).find("隐私政策"), std::string::npos);
         }},
        // A locale without a text of its own gets the English one.
        {"protocolCalvetra", "country=fr-FR",
         [&](const rapidjson::Value& d) {
             EXPECT_NE(std::string(d["content"].GetString()).find("Privacy policy"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint + " " + c.body);
        auto res = post(c.endpoint, c.body);
        // A Result is false when no reply came at all, and reading the status through it would
        // then be invalid.
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        rapidjson::Document doc = parse(res->body);
        // RapidJSON asserts on a lookup of a missing member, so the shape is settled before a
        // check indexes into the data.
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("data") && doc["data"].IsObject()) << res->body;
        c.check(doc["data"]);
    }
}

// Two adverts of a kind alternate, so three requests give 101, 102 and 101 again. The first
// advertNew request must still give 201: one counter shared by both endpoints would stand at 3 by
// then and pick the second advert, 202.
TEST_F(ServerTest, AdvertsTakeTurnsAndEachKindKeepsItsOwn) {
    auto idOf = [&](const std::string& endpoint, const std::string& body) {
        auto res = post(endpoint, body);
        // No reply gives -1, which matches none of the expected ids, so a lost connection shows as
        // a failed comparison.
        return res ? parse(res->body)["data"]["advert_id"].GetInt() : -1;
    };
    const std::string body = "country=US&app_code=R7203016&mac_ip=1";
    EXPECT_EQ(idOf("advert", body), 101);
    EXPECT_EQ(idOf("advert", body), 102);
    EXPECT_EQ(idOf("advert", body), 101);
    EXPECT_EQ(idOf("advertNew", body + "&type=3"), 201);
    EXPECT_EQ(idOf("advertNew", body + "&type=3"), 202);
    // A kind with no adverts answers without "data".
    auto res = post("advertNew", body + "&type=9");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_FALSE(parse(res->body).HasMember("data"));
}

// Posts each report and reads back the row it left. In advert_code=a%26mac_ip%3D9 decoding before
// the split would produce a mac_ip of 9; the expected row has the whole text in advert_code and no
// mac_ip.
TEST_F(ServerTest, ReportsAreRecordedWithTheirFieldsAndTime) {
    struct Case {
        std::string endpoint, body;
        // Holds only the columns a case cares about; the others are not compared. "NULL" is how a
        // field the body never sent reads back, while a field sent without a value, such as
        // advert_bag=, reads back as an empty string.
        std::map<std::string, std::string> fields;
    };
    // Values are URL-decoded after the split: an encoded "&" or "=" stays inside its value.
    const std::vector<Case> cases = {
        {"advertSuccess", "country=en-US&app_code=R7203016&mac_ip=17%2B3+x&advert_id=-5",
         {{"country", "en-US"}, {"app_code", "R7203016"}, {"mac_ip", "17+3 x"}, {"advert_id", "-5"}}},
        {"click", "country=US&app_code=R7203016&advert_code=a%26mac_ip%3D9",
         {{"advert_code", "a&mac_ip=9"}, {"mac_ip", "NULL"}}},
        {"click", "country=zh-CN&app_code=R7203016&advert_code=ADV101",
         {{"country", "zh-CN"}, {"advert_code", "ADV101"}, {"mac_ip", "NULL"}}},
        {"setup", "country=US&app_code=R7203016&advert_bag=&mac_ip=42",
         {{"advert_bag", ""}, {"mac_ip", "42"}}},
        {"checkCode", "app_code=R7203016&app_bag=org.lunavelle.game", {{"app_bag", "org.lunavelle.game"}}},
        {"commentClick", "country=other&app_code=R7203016", {{"country", "other"}}},
        {"moreClick", "country=fa_AF&app_code=R7203016", {{"country", "fa_AF"}}},
        // Quotes and semicolons are kept as text, never run.
        {"click", "country=US';DROP TABLE reports;--&app_code=R\"7;&advert_code=x'); DELETE FROM adverts; --",
         {{"country", "US';DROP TABLE reports;--"}, {"app_code", "R\"7;"},
          {"advert_code", "x'); DELETE FROM adverts; --"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint + " " + c.body);
        auto res = post(c.endpoint, c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_TRUE(parse(res->body).HasMember("data"));
        // Requests go out one at a time, so the row with the highest id is the one this request
        // added.
        auto rows = query(db,
                          "SELECT endpoint, body, received_at, country, app_code, mac_ip, advert_id, advert_code, "
                          "advert_bag, app_bag FROM reports ORDER BY id DESC LIMIT 1");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], c.endpoint);
        // The body is kept as it arrived, still encoded, beside the decoded columns.
        EXPECT_EQ(rows[0][1], c.body);
        // The value depends on the clock, so only its length is checked: ten characters of date, a
        // T, eight of time and a Z.
        EXPECT_EQ(rows[0][2].size(), 20u) << rows[0][2];  // 2026-12-27T13:10:00Z
        // Must follow the column order of the SELECT above, where endpoint, body and received_at
        // take indexes 0 to 2. For app_code, at index 1 here, the search stops at column 4. A case
        // may name only these fields, as the search has no other end.
        const std::vector<std::string> names = {"country", "app_code", "mac_ip", "advert_id",
                                                "advert_code", "advert_bag", "app_bag"};
        for (const auto& f : c.fields) {
            size_t col = 3;
            while (names[col - 3] != f.first) ++col;
            EXPECT_EQ(rows[0][col], f.second) << f.first;
        }
    }
    // One row per request and four adverts still in place show that the SQL inside the last case's
    // values was stored and not executed.
    EXPECT_EQ(query(db, "SELECT COUNT(*) FROM reports")[0][0], std::to_string(cases.size()));
    EXPECT_EQ(query(db, "SELECT COUNT(*) FROM adverts")[0][0], "4");
}

TEST_F(ServerTest, PictureUrlsOfARepliesDownloadAsPng) {
    auto res = post("advert", "country=US&app_code=R7203016&mac_ip=1");
    ASSERT_TRUE(res);
    rapidjson::Document doc = parse(res->body);
    std::vector<std::string> urls = {doc["data"]["advert_image"].GetString(), doc["data"]["p_images_arr"][0].GetString(),
                                     doc["data"]["l_images_arr"][0].GetString()};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // The client already knows host and port, so the base is cut off and only the path is
        // requested. The check comes first because substr throws when the URL is shorter than the
        // base.
        ASSERT_EQ(url.rfind(base, 0), 0u);
        auto pic = client->Get(url.substr(base.size()).c_str());
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->status, 200);
        EXPECT_EQ(pic->get_header_value("Content-Type"), "image/png");
        // A PNG file begins with these eight bytes, so this looks at the content itself and not
        // just at the header.
        EXPECT_EQ(pic->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
}

TEST_F(ServerTest, UnknownPathsGiveJson404) {
    struct Case {
        std::string method, path;
    };
    // A known endpoint asked with GET also gets 404, not a "method not allowed" status. In the
    // fourth path %2F decodes to a slash, giving ../promo.sqlite, which is the name of the
    // fixture's database file; it must be answered like a missing picture.
    for (const Case& c : std::vector<Case>{{"POST", "/v1/api/noSuchEndpoint"},
                                          {"GET", "/v1/api/advert"},
                                          {"GET", "/pictures/missing.png"},
                                          {"GET", "/pictures/..%2Fpromo.sqlite"},
                                          {"GET", "/elsewhere"}}) {
        SCOPED_TRACE(c.method + " " + c.path);
        auto res = c.method == "POST" ? client->Post(c.path.c_str(), "country=US", "text/plain")
                                      : client->Get(c.path.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        rapidjson::Document doc = parse(res->body);
        EXPECT_TRUE(doc.IsObject() && doc.HasMember("error")) << res->body;
    }
}

TEST(ServerStoreTest, ASampleThatFailsToLoadLeavesTheDatabaseEmpty) {
    TempDir dir;
    // An ofstream creates files but no folders, so both levels are made first. The streams below
    // are temporaries that close at the end of their statements, so the files are complete when
    // seed() reads them.
    std::system(("mkdir -p '" + dir.path + "/sample/pictures'").c_str());
    std::ofstream(dir.path + "/sample/sample.json")
        << R"({"apps": [{"app_name": "A", "app_image": "a.png"}], "privacy": {"en-US": "x"},
              "adverts": [{"advert_id": 1, "type": 1, "banner_image": "missing.png"}]})";
    std::ofstream(dir.path + "/sample/pictures/a.png") << "png";
    server::Store store;
    std::string error;
    ASSERT_TRUE(store.open(dir.path + "/db.sqlite", error)) << error;
    // The app and its picture exist; only the advert's picture is absent. The error has to name
    // that file, and isEmpty() afterwards shows that nothing of the valid app entry stays behind.
    EXPECT_FALSE(store.seed(dir.path + "/sample", error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_TRUE(store.isEmpty());
}

TEST(ServerFormTest, SplitsAtAmpersandsAndTheFirstEqualsThenDecodes) {
    // The second "=" of b stays in its value, and c= and a bare d both count as present. Names are
    // decoded too, so f%3D is looked up as "f=". The line break at the end is dropped, and hex
    // digits work in either case.
    server::FormBody form("a=1&b=x=y&c=&d&e=50%25+off&f%3D=%26%3d\n");
    EXPECT_EQ(form.get("a"), "1");
    EXPECT_EQ(form.get("b"), "x=y");
    EXPECT_TRUE(form.has("c"));
    EXPECT_EQ(form.get("c"), "");
    EXPECT_TRUE(form.has("d"));
    EXPECT_EQ(form.get("e"), "50% off");
    EXPECT_EQ(form.get("f="), "&=");
    EXPECT_FALSE(form.has("g"));

    // An incomplete or non-hex escape is passed through unchanged, not dropped or refused. %00
    // becomes a real zero byte, so that expected string needs its length of 2 spelled out; without
    // it the string would end before the x.
    const std::vector<std::pair<std::string, std::string>> decoded = {
        {"%41%62c", "Abc"}, {"%", "%"}, {"%4", "%4"}, {"%zz", "%zz"}, {"100%", "100%"},
        {"a+b", "a b"},     {"%2B", "+"}, {"%E4%BD%A0", "\xE4\xBD\xA0"}, {"%00x", std::string("\0x", 2)},
    };
    for (const auto& [in, out] : decoded) EXPECT_EQ(server::FormBody::decode(in), out) << in;
}

// With no arguments the default address applies. Port 0 is accepted, the brackets of an IPv6
// address are stripped, and an address that is not loopback needs --allow-remote. A missing port,
// one above 65535, an option without its value and an unknown option are all refused.
TEST(ServerOptionsTest, ListenAddresses) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string host;
        int port;
    };
    for (const Case& c : std::vector<Case>{
             {{}, true, "127.0.0.1", 8480},
             {{"--listen", "127.0.0.1:0"}, true, "127.0.0.1", 0},
             {{"--listen", "localhost:9000"}, true, "localhost", 9000},
             {{"--listen", "[::1]:9001"}, true, "::1", 9001},
             {{"--listen", "0.0.0.0:8480"}, false, "", 0},
             {{"--listen", "192.168.1.5:8480"}, false, "", 0},
             {{"--listen", "0.0.0.0:8480", "--allow-remote"}, true, "0.0.0.0", 8480},
             {{"--listen", "127.0.0.1"}, false, "", 0},
             {{"--listen", "127.0.0.1:99999"}, false, "", 0},
             {{"--db"}, false, "", 0},
             {{"--frobnicate"}, false, "", 0},
         }) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        server::Options o;
        std::string error;
        ASSERT_EQ(server::parseOptions(c.args, o, error), c.ok) << error;
        // Host and port are compared only after success; a refusal has to give an error text
        // instead.
        if (c.ok) {
            EXPECT_EQ(o.host, c.host);
            EXPECT_EQ(o.port, c.port);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// The built program: runs with `args`, returns its exit status; `whileRunning` gets the
// first line of its standard output (the address) and the program is then sent SIGTERM. With
// `unprivileged` a test run as root runs it as "nobody", so that file permissions hold.
int runServer(const std::vector<std::string>& args, std::string& err,
              const std::function<void(const std::string&)>& whileRunning = nullptr, bool unprivileged = false) {
    // In each pair index 0 is the end to read from and index 1 the end to write to. The child
    // keeps the writing ends as its standard output and error, the parent the reading ends.
    int out[2], errPipe[2];
    if (::pipe(out) != 0 || ::pipe(errPipe) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(errPipe[1], 2);
        ::close(out[0]);
        ::close(errPipe[0]);
        // The group must change first, because a process that has given up root may no longer set
        // it. Status 126 tells a failure here from 127, a program that could not be started.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
        // execv wants an array ended by a null pointer. The pointers lead into `args`, which stays
        // alive until the program replaces this process.
        std::vector<char*> argv{const_cast<char*>(LUNAVELLE_SERVER_BIN)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(errPipe[1]);
    // Reads byte by byte so as to stop right at the line break. If the program exits without
    // printing, the read meets the end of the pipe and the line stays empty; that works only
    // because the parent has closed its own copies of the writing ends.
    std::string line;
    char ch = 0;
    while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
    // Without a callback no signal is sent, so such a call fits only runs where the program ends
    // by itself, such as a refused start.
    if (whileRunning && !line.empty()) {
        whileRunning(line);
        ::kill(pid, SIGTERM);
    }
    // Reading to the end comes before waitpid: a child blocked on a full pipe would never exit.
    // The end is reached when the program has closed its standard error, normally by ending.
    char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(errPipe[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program killed by a signal gives -1. A status of 0 after SIGTERM therefore means that it
    // caught the signal and exited by itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerProgramTest, RefusesARemoteAddressWithoutAllowRemote) {
    std::string err;
    // The database path cannot be opened either, yet the error has to speak of the address option,
    // so that is what the refusal is about.
    EXPECT_EQ(runServer({"--listen", "0.0.0.0:8480", "--db", "/nonexistent/x.sqlite"}, err), 2);
    EXPECT_NE(err.find("--allow-remote"), std::string::npos) << err;
}

TEST(ServerProgramTest, RefusesAPublicUrlThatIsNotHttp) {
    // In turn: another scheme, a script, no scheme at all, and a scheme with no host after it.
    for (const char* url : {"ftp://promo.example", "javascript:alert(1)", "promo.example", "http://"}) {
        SCOPED_TRACE(url);
        std::string err;
        EXPECT_EQ(runServer({"--public-url", url, "--db", "/nonexistent/x.sqlite"}, err), 2);
        EXPECT_NE(err.find("--public-url wants an http:// or https:// URL"), std::string::npos) << err;
    }
}

// A database that fails its integrity check, or one that cannot be written, is warned about at
// start; the server runs all the same and answers from what it can read.
TEST(ServerProgramTest, WarnsOfABrokenOrUnwritableDatabase) {
    struct Case {
        const char* name;
        // Runs on a seeded, working database, after the store that made it is gone and before the
        // program opens it.
        std::function<void(const std::string& db)> spoil;
        bool unprivileged;
        const char* warning;
    };
    const Case cases[] = {
        {"corrupt",
         [](const std::string& db) {
             const int pageSize = std::atoi(query(db, "PRAGMA page_size")[0][0].c_str());
             // Opening for both reading and writing keeps the content; output alone would truncate
             // the file. Pages count from 1, so with a page size of 4096 the byte at offset 4096
             // is the first of page 2.
             std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(pageSize);  // page 2, the root of the first table: an invalid page type
             file.put('\x01');
         },
         false, "fails its integrity check"},
        {"read-only",
         [](const std::string& db) {
             // Leaving WAL mode means that reading needs no extra files beside the database, so
             // this case is about the permission of the file alone. Root ignores permission bits,
             // hence the unprivileged run.
             query(db, "PRAGMA journal_mode = DELETE");
             ::chmod(db.c_str(), 0444);
         },
         true, "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mkdtemp gives a folder only its owner can enter; the wider mode lets the program reach
        // the database when it runs as another user.
        TempDir dir;
        ::chmod(dir.path.c_str(), 0755);
        const std::string db = dir.path + "/db.sqlite";
        {
            // The store lives only in this block, so the database is no longer in use here when it
            // is spoiled.
            server::Store store;
            std::string error;
            ASSERT_TRUE(store.open(db, error)) << error;
            ASSERT_TRUE(store.seed(kSample, error)) << error;
        }
        c.spoil(db);
        std::string err;
        bool served = false;
        const int code = runServer({"--listen", "127.0.0.1:0", "--db", db}, err,
                                   [&](const std::string& line) { served = line.rfind("listening on", 0) == 0; },
                                   c.unprivileged);
        EXPECT_EQ(code, 0) << err;
        EXPECT_TRUE(served);
        EXPECT_NE(err.find(std::string("warning: ") + db + " " + c.warning), std::string::npos) << err;
    }
}

// A database whose folder cannot be written (WAL mode needs files beside it) is served read
// only: reads are answered, reports fail, and one warning says why.
TEST(ServerProgramTest, ADatabaseInAReadOnlyFolderStillServesReadsWithOneWarning) {
    // The folder loses its write permission once the database is seeded and gets it back after the
    // run, since deleting the files in it needs that permission.
    TempDir dir;
    const std::string db = dir.path + "/db.sqlite";
    {
        server::Store store;
        std::string error;
        ASSERT_TRUE(store.open(db, error)) << error;
        ASSERT_TRUE(store.seed(kSample, error)) << error;
    }
    // The case depends on WAL mode: SQLite then wants its -wal and -shm files in the folder, which
    // the next step forbids.
    ASSERT_EQ(query(db, "PRAGMA journal_mode")[0][0], "wal");
    ::chmod(dir.path.c_str(), 0555);
    std::string err;
    int apps = -1, report = -1;
    const int code = runServer({"--listen", "127.0.0.1:0", "--db", db}, err,
                               [&](const std::string& line) {
                                   httplib::Client c("127.0.0.1", std::atoi(line.c_str() + line.rfind(':') + 1));
                                   auto res = c.Post("/v1/api/appList", "id=2&country=en-US&limit=1000", "text/plain");
                                   if (res) apps = static_cast<int>(parse(res->body)["data"]["apps"].Size());
                                   auto click = c.Post("/v1/api/click", "country=US&app_code=R7203016", "text/plain");
                                   if (click) report = click->status;
                               },
                               true);
    ::chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(apps, 10);
    EXPECT_EQ(report, 500) << "a report that cannot be recorded is not answered as recorded";
    size_t warnings = 0;
    // Each search starts one past the last match. The failed click must not add a second warning
    // to the one given at start.
    for (size_t at = err.find("warning: "); at != std::string::npos; at = err.find("warning: ", at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << err;
    EXPECT_NE(err.find("warning: " + db + " cannot be written"), std::string::npos) << err;
}

TEST(ServerProgramTest, SeedsItsDatabaseServesAndStopsCleanlyOnSigterm) {
    TempDir dir;
    std::string err, address;
    int apps = -1;
    int code = runServer({"--listen", "127.0.0.1:0", "--db", dir.path + "/db.sqlite", "--sample", kSample,
                          "--public-url", "http://promo.example:1/"},
                         err, [&](const std::string& line) {
                             address = line;
                             const std::string prefix = "listening on http://127.0.0.1:";
                             // A failure here leaves only the callback; runServer still sends
                             // SIGTERM and collects the program.
                             ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
                             httplib::Client c("127.0.0.1", std::atoi(line.c_str() + prefix.size()));
                             auto res = c.Post("/v1/api/appList", "id=2&country=en-US&limit=1000", "text/plain");
                             ASSERT_TRUE(res);
                             rapidjson::Document doc = parse(res->body);
                             apps = static_cast<int>(doc["data"]["apps"].Size());
                             // The public URL only shapes the links in replies, while the request
                             // itself goes to the loopback port. Its trailing slash must not be
                             // doubled before "pictures".
                             EXPECT_EQ(std::string(doc["data"]["apps"][0]["app_image"].GetString()),
                                       "http://promo.example:1/pictures/app_bakery.png");
                         });
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(apps, 10);
    // One log line for the request, on standard error.
    EXPECT_NE(err.find("POST /v1/api/appList 200"), std::string::npos) << err;
}

}  // namespace
