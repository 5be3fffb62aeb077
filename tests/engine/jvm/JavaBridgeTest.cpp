/*
 * Checks the Java bridge without a JVM, against its in-process method table, and then the text
 * conversion between UTF-8 and UTF-16. The fixture resets the bridge singleton, restarts the
 * journal and adds three methods, so lookups and calls run C++ functions whose effects land in the
 * fixture's fields. Calls that run leave a journal entry, while refused ones leave none, which is
 * how the tests tell them apart. Callbacks go the other way: they are queued from whichever thread
 * triggers them and run when the harness steps a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaString.h"
#include "tests/support/Harness.h"

using eng::JavaBridge;
using eng::JavaMethodInfo;
using eng::Journal;

namespace {

// Written with dots; the journal shows the same class with slashes.
constexpr const char* kAdView = "org.lunavelle.game.ADView";

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bridge is one object for the whole process, so its method table is emptied before
        // the three methods below go in.
        bridge().reset();
        Journal::getInstance().restart();
        // The function holds the fixture's address, so it must not stay in the table longer than
        // the fixture lives; the reset in TearDown removes it.
        bridge().inProcess().addMethod(kAdView, "showBanner", "()V", [this](const std::vector<std::string>&) {
            ++banners;
            // The signature says void, so this text must not surface: the journal is later
            // expected to show an empty result for the call.
            return std::string("ignored");
        });
        bridge().inProcess().addMethod(kAdView, "getBannerHeight", "()Ljava/lang/String;",
                                       [](const std::vector<std::string>&) { return std::string("90"); });
        bridge().inProcess().addMethod(kAdView, "onOpenOther", "(Ljava/lang/String;)V",
                                       [this](const std::vector<std::string>& args) {
                                           opened = args;
                                           return std::string();
                                       });
    }
    void TearDown() override {
        bridge().reset();
        Journal::getInstance().clear();
    }
    static JavaBridge& bridge() { return JavaBridge::getInstance(); }

    test::Harness harness;
    int banners = 0;
    std::vector<std::string> opened;
};

TEST_F(JavaBridgeTest, ClassNamesAndPackage) {
    EXPECT_EQ(JavaBridge::defaultJavaPackage(), "org.lunavelle.game");
    EXPECT_EQ(bridge().javaClass("ADView"), "org/lunavelle/game/ADView");
    // Slashes are accepted here too. The package reads back with dots, whereas class names are
    // built with slashes.
    bridge().setJavaPackage("com/example/app");
    EXPECT_EQ(bridge().getJavaPackage(), "com.example.app");
    EXPECT_EQ(bridge().javaClass("ADBannerView"), "com/example/app/ADBannerView");
}

TEST_F(JavaBridgeTest, FoundMethodsAreCalledAndJournaled) {
    JavaMethodInfo info;
    // Dots or slashes name the same class.
    ASSERT_TRUE(bridge().getStaticMethodInfo(info, "org/lunavelle/game/ADView", "showBanner", "()V"));
    // The record itself tests true once it has been filled, apart from what the lookup returned.
    EXPECT_TRUE(info);
    EXPECT_TRUE(bridge().callStaticVoidMethod(info));
    EXPECT_EQ(banners, 1);

    bool called = false;
    // The flag tells a method that returned an empty string from a call that never took place,
    // since both give "".
    EXPECT_EQ(bridge().callStaticString(kAdView, "getBannerHeight", "()Ljava/lang/String;", {}, &called), "90");
    EXPECT_TRUE(called);
    // The last three bytes are one Chinese character in UTF-8; they must arrive, and be journaled,
    // unchanged.
    EXPECT_TRUE(bridge().callStaticVoid(kAdView, "onOpenOther", "(Ljava/lang/String;)V", {"com.example.\xe4\xb8\xad"}));
    EXPECT_EQ(opened, std::vector<std::string>{"com.example.\xe4\xb8\xad"});

    const auto& e = Journal::getInstance().entries();
    // Three calls give three entries; the lookup before the first call is not journaled.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].kind, "java");
    EXPECT_EQ(e[0].get("class"), "org/lunavelle/game/ADView");
    EXPECT_EQ(e[0].get("method"), "showBanner");
    EXPECT_EQ(e[0].get("result"), "");
    EXPECT_EQ(e[1].get("method"), "getBannerHeight");
    EXPECT_EQ(e[1].get("result"), "90");
    EXPECT_EQ(e[2].get("signature"), "(Ljava/lang/String;)V");
    EXPECT_EQ(e[2].get("arg0"), "com.example.\xe4\xb8\xad");
}

// Each case is tried by way of a failed lookup and then by name directly, and both ways must
// refuse. The second case names a method that exists, but with another return type: the signature
// is part of what is looked up.
TEST_F(JavaBridgeTest, MissingMethodsAreReportedAndNothingIsCalled) {
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
    };
    const Case missing[] = {
        {kAdView, "getLanguage", "()Ljava/lang/String;"},   // never added
        {kAdView, "getBannerHeight", "()V"},                // other signature
        {"org.lunavelle.game.NoView", "showBanner", "()V"},  // other class
        {"", "showBanner", "()V"},
        {kAdView, "", "()V"},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.signature);
        JavaMethodInfo info;
        EXPECT_FALSE(bridge().getStaticMethodInfo(info, c.cls, c.method, c.signature));
        EXPECT_FALSE(info);
        EXPECT_FALSE(bridge().callStaticVoidMethod(info));
        // Starts as true, so that finding false proves the bridge wrote to it.
        bool called = true;
        EXPECT_EQ(bridge().callStaticStringMethod(info, {}, &called), "");
        EXPECT_FALSE(called);
        EXPECT_FALSE(bridge().callStaticVoid(c.cls, c.method, c.signature));
        EXPECT_EQ(bridge().callStaticString(c.cls, c.method, c.signature, {}, &called), "");
        EXPECT_FALSE(called);
    }
    EXPECT_TRUE(Journal::getInstance().entries().empty());
}

TEST_F(JavaBridgeTest, CallsThatDoNotFitTheSignatureAreRefused) {
    // Collects the refusals, so that their text can be searched below.
    eng::WarningCatcher caught;
    // Wrong argument count, a string call of a void method, a void call of a string method.
    EXPECT_FALSE(bridge().callStaticVoid(kAdView, "onOpenOther", "(Ljava/lang/String;)V", {}));
    EXPECT_FALSE(bridge().callStaticVoid(kAdView, "onOpenOther", "(Ljava/lang/String;)V", {"a", "b"}));
    bool called = true;
    // The method exists and takes no arguments, so the refusal rests on its void return type
    // alone.
    EXPECT_EQ(bridge().callStaticString(kAdView, "showBanner", "()V", {}, &called), "");
    EXPECT_FALSE(called);
    EXPECT_FALSE(bridge().callStaticVoid(kAdView, "getBannerHeight", "()Ljava/lang/String;"));
    // Parameters other than strings cannot be passed.
    bridge().inProcess().addMethod(kAdView, "setLevel", "(I)V", [](const std::vector<std::string>&) { return ""; });
    // The method was added and the argument count fits, which leaves the int parameter as the only
    // ground for refusal.
    EXPECT_FALSE(bridge().callStaticVoid(kAdView, "setLevel", "(I)V", {"3"}));
    std::string err = caught.text();
    EXPECT_NE(err.find("onOpenOther"), std::string::npos);
    EXPECT_NE(err.find("setLevel"), std::string::npos);
    // The refusals came before the functions ran, so neither the stored arguments nor the counter
    // changed.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(banners, 0);
    EXPECT_TRUE(Journal::getInstance().entries().empty());
}

TEST_F(JavaBridgeTest, InfoFromAnEarlierBackendIsLookedUpAgain) {
    JavaMethodInfo info;
    ASSERT_TRUE(bridge().getStaticMethodInfo(info, kAdView, "showBanner", "()V"));
    bridge().reset();  // the table is empty now
    // The record still holds what the first lookup found, but the method is no longer in the
    // table, so the call must fail and not run the old function.
    EXPECT_FALSE(bridge().callStaticVoidMethod(info));
    bridge().inProcess().addMethod(kAdView, "showBanner", "()V", [this](const std::vector<std::string>&) {
        // Adds 10 where the fixture's function adds 1, so a final count of 10 shows that only the
        // new function ran.
        banners += 10;
        return std::string();
    });
    // The same record, never looked up again by the caller, works once the method is back.
    EXPECT_TRUE(bridge().callStaticVoidMethod(info));
    EXPECT_EQ(banners, 10);
}

TEST_F(JavaBridgeTest, CallbacksRunOnTheMainThreadAtTheNextFrame) {
    ASSERT_EQ(JavaBridge::nativeCallbacks().size(), 5u);
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    for (const auto& c : JavaBridge::nativeCallbacks()) {
        std::string name = c.methodName;
        // The name is captured by value because the handler runs long after this turn of the loop
        // has ended; the two vectors are shared by reference.
        EXPECT_TRUE(bridge().setCallbackHandler(name, [&, name] {
            ran.push_back(name);
            threads.push_back(std::this_thread::get_id());
        }));
    }
    // Only names in the callback list are known. Others are refused both when setting a handler
    // and when triggering.
    EXPECT_FALSE(bridge().setCallbackHandler("onSomethingElse", [] {}));
    EXPECT_FALSE(JavaBridge::triggerCallback("onSomethingElse"));

    EXPECT_TRUE(JavaBridge::triggerCallback("onBannerSuccess"));
    std::thread other([] {
        EXPECT_TRUE(JavaBridge::triggerCallback("onRewardVideoCloseComplete"));
        EXPECT_TRUE(JavaBridge::triggerCallback("onInterstialSuccess"));
    });
    // Joining here fixes the order in the queue: the main thread's callback first, then the
    // worker's two.
    other.join();
    EXPECT_TRUE(ran.empty());  // queued, not run
    harness.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"onBannerSuccess", "onRewardVideoCloseComplete", "onInterstialSuccess"}));
    // Two of the three were triggered on the worker, yet each must have run on the thread that
    // steps the frames.
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

    auto journaled = Journal::getInstance().find("java-callback");
    // The refused "onSomethingElse" left no entry.
    ASSERT_EQ(journaled.size(), 3u);
    EXPECT_EQ(journaled[0].get("class"), "org/lunavelle/game/ADBannerView");
    EXPECT_EQ(journaled[0].get("method"), "onBannerSuccess");

    // Without a handler a callback does nothing; reset removes the handlers.
    bridge().setCallbackHandler("onBannerSuccess", nullptr);
    // Removes the handlers still set, which refer to this test's local vectors. The two triggers
    // below cover both ways of having none: one handler was cleared by hand, the other by this
    // reset.
    bridge().reset();
    JavaBridge::triggerCallback("onBannerSuccess");
    JavaBridge::triggerCallback("onRewardVideoClose");
    harness.step();
    // Still the three from before.
    EXPECT_EQ(ran.size(), 3u);
}

TEST(JavaString, Utf8AndUtf16BothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        // Differs from the first field only for broken input, which cannot be restored once
        // replaced.
        std::string back;  // what the UTF-16 gives as UTF-8
    };
    const std::string bad = "\xef\xbf\xbd";  // U+FFFD
    // The row with a zero byte gives its length, 3, because a plain literal would end at "a". The
    // emoji's four bytes become two UTF-16 units, D83D and DE00.
    const Case cases[] = {
        {"", u"", ""},
        {"plain ascii", u"plain ascii", "plain ascii"},
        {"\xc3\xa9t\xc3\xa9", u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {"\xe4\xb8\xad\xe6\x96\x87", u"\u4e2d\u6587", "\xe4\xb8\xad\xe6\x96\x87"},
        {"\xf0\x9f\x98\x80", u"\U0001F600", "\xf0\x9f\x98\x80"},  // a surrogate pair in Java
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"\xff", u"\ufffd", bad},                          // not a lead byte
        {"\xe4\xb8", u"\ufffd", bad},                      // cut short at the end
        {"\xe4\xb8x", u"\ufffdx", bad + "x"},              // cut short before a character
        {"\xc0\xaf", u"\ufffd", bad},                      // overlong
        {"\xed\xa0\x80", u"\ufffd", bad},                  // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd", bad},              // beyond U+10FFFF
    };
    // A broken sequence gives one replacement character, not one per byte. In "\xe4\xb8x" the lead
    // byte announces three bytes but the third is a plain "x", so the first two become a single
    // U+FFFD and the "x" is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(eng::utf16ToUtf8(c.utf16), c.back);
    }
    // Unpaired surrogates from Java.
    EXPECT_EQ(eng::utf16ToUtf8(std::u16string(1, u'\xd800') + u"x"), bad + "x");
    // A low surrogate with no high one before it; the line above has a high one followed by an
    // ordinary character.
    EXPECT_EQ(eng::utf16ToUtf8(std::u16string(1, u'\xdc00')), bad);
}

}  // namespace
