// QzYinSiManager (privacy text: HTML to plain lines, the cache and its one request)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HostSettings.h"
#include "engine/core/Journal.h"
#include "engine/net/HttpClient.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzYinSiManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::QzYinSiManager;

TEST(QzYinSiManager, ContentBecomesPlainLines) {
    test::GameHarness h;
    // Both "</p>" and "<br/>" end a line, other tags vanish, and "&" up to the next ";" becomes
    // one space, even in "& more;". The text always ends in a line break, yet a closing "</p>"
    // adds no second one: "Two</p>" gives "Two" and one break.
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p><b>Title</b></p><p>One<br/>Two</p>", "Title\nOne\nTwo\n"},
        {"a &amp; b", "a   b\n"},  // the two spaces around it and the one in its place
        {"x&nbsp;y&#64;z", "x y z\n"},
        {"x > y <i>z</i>", "x > y z\n"},  // a stray ">" before the first "<" stays
        {"a < b", "a < b\n"},             // no ">" after the "<": text
        {"</p>abc", "\nabc\n"},
        {"a</p></p>b", "a\n\nb\n"},
        {"a<br/><br/>b</p>", "a\n\nb\n"},
        {"<BR/>x<br>y", "xy\n"},  // only "<br/>" breaks a line; other tags just go
        {"&no-semicolon", "&no-semicolon\n"},
        {"<a href=\"x\">link</a> & more;", "link  \n"},
        {"", "\n"},
        {"纯文本</p>第二行", "纯文本\n第二行\n"},
    };
    QzYinSiManager* manager = QzYinSiManager::getInstance();
    for (const auto& c : cases) {
        manager->decodeNeiRong(c.html);
        EXPECT_EQ(manager->yinSiInfo, c.text) << c.html;
    }
    // A separator ends a piece, so one at the end opens no further piece: "||||" gives two empty
    // pieces, not three. Empty text still gives one empty piece.
    EXPECT_EQ(QzYinSiManager::decodeNeiRongQie("a||b||", "||"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(QzYinSiManager::decodeNeiRongQie("||||", "||"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(QzYinSiManager::decodeNeiRongQie("", "||"), std::vector<std::string>{""});
}

TEST(QzYinSiManager, ManyTagsAreTakenOutInOnePass) {
    test::GameHarness h;
    std::string html;
    // Each round leaves "w" and a space, so 200000 rounds give 400000 characters and the last line
    // break one more. The input is 2.6 million characters long, where moving the rest of the text
    // for each tag would take far too long.
    for (int i = 0; i < 200000; ++i) html += "<b>w</b>&amp;";
    QzYinSiManager::getInstance()->decodeNeiRong(html);
    EXPECT_EQ(QzYinSiManager::getInstance()->yinSiInfo.size(), 400001u);
}

TEST(QzYinSiManager, OneRequestAtATimeInThePromotionLocale) {
    test::GameHarness h;
    // Port 9 on loopback: nobody answers, the request stays in flight.
    eng::HostSettings::getInstance().set("server", "http://127.0.0.1:9");
    h.javaAnswers("getLanguage", "fr-CA");
    QzYinSiManager* manager = QzYinSiManager::getInstance();
    // The first call starts the request and returns at once with what is stored, which is still
    // nothing.
    EXPECT_EQ(manager->getYinSiInfo(), "");
    EXPECT_EQ(manager->getYinSiInfo(), "") << "in flight: nothing more is sent";
    const auto requests = eng::Journal::getInstance().find("http", "phase", "request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].get("url").find("/v1/api/protocolCalvetra"), std::string::npos);
    EXPECT_EQ(requests[0].get("body"), "country=fr-FR");
    EXPECT_EQ(requests[0].get("tag"), "http_loadYinSi");

    eng::HttpResponse reply;
    reply.success = true;
    reply.status = 200;
    // The replies are handed over directly. The first two have no text to take, and they must not
    // prevent the third from being stored.
    for (const char* body : {R"({"nodata":1})", R"({"data":{"content":5}})", R"({"data":{"content":"<p>Hi</p>"}})"}) {
        reply.body = body;
        manager->onResponseCallback_Load(reply);
    }
    EXPECT_TRUE(manager->loadIdle);
    EXPECT_EQ(manager->getYinSiInfo(), "Hi\n");
    // The success flag is still true from before, so it is the status alone that marks this reply
    // as failed.
    reply.status = 500;
    reply.body = R"({"data":{"content":"lost"}})";
    manager->onResponseCallback_Load(reply);
    EXPECT_EQ(manager->getYinSiInfo(), "Hi\n") << "a failed reply changes nothing";
}

// Only a reply without "data" (or no object at all) leaves the text as it was; any "data"
// without a text "content" stores the cleaned empty content.
TEST(QzYinSiManager, AnyDataStoresItsContentOrTheEmptyOne) {
    test::GameHarness h;
    const struct {
        const char* body;
        const char* stored;
    } cases[] = {
        {R"({"nodata":1})", "kept"},
        {R"([{"data":{"content":"x"}}])", "kept"},
        {"not json", "kept"},
        {R"({"data":5})", "\n"},
        {R"({"data":null})", "\n"},
        {R"({"data":["content"]})", "\n"},
        {R"({"data":{"content":"<p>x</p>"}})", "x\n"},
    };
    QzYinSiManager* manager = QzYinSiManager::getInstance();
    eng::HttpResponse reply;
    reply.success = true;
    reply.status = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        manager->yinSiInfo = "kept";
        reply.body = c.body;
        manager->onResponseCallback_Load(reply);
        EXPECT_EQ(manager->yinSiInfo, c.stored);
    }
}

}  // namespace
