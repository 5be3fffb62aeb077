#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"
#include "engine/java/JavaBridge.h"
#include "tests/support/Harness.h"
#include "tests/support/Wait.h"

using eng::JavaBridge;
using eng::Journal;

namespace {

constexpr const char* kString = "()Ljava/lang/String;";

// The Java part's jar as built, unless LUNAVELLE_JAVA_JAR names another.
std::string jarPath() {
    const char* jar = std::getenv("LUNAVELLE_JAVA_JAR");
    // An empty variable counts as unset and falls back to the built-in path as well.
    return jar != nullptr && jar[0] != '\0' ? jar : LUNAVELLE_JAVA_JAR_DEFAULT;
}

// The real JVM with the desktop Java part. The environment the Java part reads (locale,
// pictures folder, a stand-in mail opener on the PATH) is set before the JVM starts, once per
// process; each test then connects the bridge to it afresh.
class JvmBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lunavelle-jvm-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch = pattern;
        // A folder name that would go wrong if it passed through a shell.
        pictures = scratch + "/my pictures 'x' $(touch gotcha)";
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        ::setenv("LANG", "zh_CN.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        std::string bin = scratch + "/bin";
        ::mkdir(bin.c_str(), 0755);
        mailLog = scratch + "/mail-args.txt";
        {
            // The inner scope closes the stream, so the script is completely written before it is
            // made executable and run.
            std::ofstream script(bin + "/xdg-email");
            // The script prints one argument per line into a ".part" file and then renames it. A
            // test that polls for the log thus sees either no file or the whole text, never half
            // of it.
            script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << mailLog << ".part'\nmv '" << mailLog << ".part' '"
                   << mailLog << "'\n";
        }
        ::chmod((bin + "/xdg-email").c_str(), 0755);
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (bin + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    }

    void SetUp() override {
        bridge().reset();
        Journal::getInstance().restart();
        // A fatal failure here skips the test body, so no test runs against a bridge without a
        // JVM; TearDown still runs.
        ASSERT_TRUE(bridge().useJvm(jarPath())) << jarPath();
        EXPECT_TRUE(bridge().isUsingJvm());
    }
    void TearDown() override {
        bridge().reset();
        Journal::getInstance().clear();
    }

    static JavaBridge& bridge() { return JavaBridge::getInstance(); }
    // Asks the bridge on every call because the package is part of the bridge's state. The result
    // is in slash form.
    static std::string adView() { return JavaBridge::getInstance().javaClass("ADView"); }

    // Steps frames until `done`: the Java part's reports come from its own thread in real time.
    bool stepUntil(const std::function<bool()>& done) { return test::stepUntil(harness, done); }

    test::Harness harness;
    // Static because suite setup fills them before any fixture object exists.
    static std::string scratch, pictures, mailLog;
};

std::string JvmBridgeTest::scratch, JvmBridgeTest::pictures, JvmBridgeTest::mailLog;

TEST_F(JvmBridgeTest, StringAndVoidMethods) {
    bool called = false;
    EXPECT_EQ(bridge().callStaticString(adView(), "getBannerHeight", kString, {}, &called), "100");
    EXPECT_TRUE(called);
    // "zh" and "CN" come from the LANG value zh_CN.UTF-8 of the suite setup. LC_ALL and
    // LC_MESSAGES are unset there because they take precedence over LANG.
    EXPECT_EQ(bridge().callStaticString(adView(), "getLanguage", kString), "zh");
    EXPECT_EQ(bridge().callStaticString(adView(), "getCountry", kString), "CN");

    // The capture redirects the process's file descriptor, not just the C++ stream, so it also
    // catches what Java code prints.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(bridge().callStaticVoid(adView(), "onOpenOther", "(Ljava/lang/String;)V", {"com.example.other"}));
    EXPECT_TRUE(bridge().callStaticVoid(adView(), "onYinSiZhengCe", "()V"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("store page of com.example.other"), std::string::npos) << out;
    EXPECT_NE(out.find("privacy policy"), std::string::npos) << out;

    auto calls = Journal::getInstance().find("java", "method", "getLanguage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].get("class"), "org/lunavelle/game/ADView");
    EXPECT_EQ(calls[0].get("result"), "zh");
}

// Only looks the methods up and calls none of them, so no dialog, advert or exit is set off. A
// method that is renamed or changes its signature on the Java side fails here by name.
TEST_F(JvmBridgeTest, EveryMethodOfTheJavaPartIsThere) {
    for (const char* name : {"showBanner", "hideBanner", "addAdmobInterstitial", "showAdmobInterstitial",
                             "addRewardVideo", "showRewardVideo", "showCommon", "onCommon", "onYinSiZhengCe",
                             "showReview", "onMore", "showNative", "closeNative", "showExit", "savePrintScreen",
                             "sendEmailPrintScreen"}) {
        eng::JavaMethodInfo info;
        EXPECT_TRUE(bridge().getStaticMethodInfo(info, adView(), name, "()V")) << name;
    }
    for (const char* name : {"getBannerHeight", "getLanguage", "getCountry", "getSDPictures"}) {
        eng::JavaMethodInfo info;
        EXPECT_TRUE(bridge().getStaticMethodInfo(info, adView(), name, kString)) << name;
    }
    eng::JavaMethodInfo info;
    EXPECT_TRUE(bridge().getStaticMethodInfo(info, adView(), "onOpenOther", "(Ljava/lang/String;)V"));
}

TEST_F(JvmBridgeTest, MissingMethodsAndClassesAreReportedMissing) {
    bool called = true;
    EXPECT_EQ(bridge().callStaticString(adView(), "getNothing", kString, {}, &called), "");
    EXPECT_FALSE(called);
    EXPECT_EQ(bridge().callStaticString(adView(), "showBanner", kString, {}, &called), "");  // it is void
    EXPECT_FALSE(called);
    // The method exists but returns a string. Lookup goes by name and signature together, so
    // asking for a void version must miss.
    EXPECT_FALSE(bridge().callStaticVoid(adView(), "getLanguage", "()V"));
    EXPECT_FALSE(bridge().callStaticVoid("org/lunavelle/game/NoSuchView", "showBanner", "()V"));
    // Here the class and the method both exist and the dotted class name is fine; only the
    // parameter list is wrong.
    EXPECT_FALSE(bridge().callStaticVoid("org.lunavelle.game.ADView", "showBanner", "(Ljava/lang/String;)V", {"x"}));
    // Failed lookups leave no "java" entry, so the journal lists only calls that took place.
    EXPECT_TRUE(Journal::getInstance().find("java").empty());
    // The bridge still works afterwards (no exception left pending).
    EXPECT_EQ(bridge().callStaticString(adView(), "getBannerHeight", kString), "100");
}

TEST_F(JvmBridgeTest, TextCrossesInUtf8BothWays) {
    const std::string text = "\xe4\xb8\xad\xe6\x96\x87 \xc3\xa9 \xf0\x9f\x98\x80";
    const char* setProperty = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
    bool called = false;
    bridge().callStaticString("java.lang.System", "setProperty", setProperty, {"lunavelle.test", text}, &called);
    ASSERT_TRUE(called);
    EXPECT_EQ(bridge().callStaticString("java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                        {"lunavelle.test"}),
              text);
    // A null result reads as empty.
    EXPECT_EQ(bridge().callStaticString("java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                        {"lunavelle.unset"}, &called),
              "");
    EXPECT_TRUE(called);
    // A method that throws: one warning naming the method and what Java said, and nothing left
    // pending.
    eng::WarningCatcher caught;
    EXPECT_EQ(bridge().callStaticString("java/lang/System", "setProperty", setProperty, {"", "x"}), "");
    EXPECT_EQ(caught.count("[java]: Java exception in java/lang/System.setProperty: java.lang.IllegalArgumentException"),
              1u)
        << caught.text();
    EXPECT_EQ(bridge().callStaticString("java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                        {"lunavelle.test"}),
              text);
}

TEST_F(JvmBridgeTest, LoadedCallbackComesOnTheMainThreadThroughTheQueue) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    ASSERT_TRUE(bridge().setCallbackHandler("onInterstialSuccess", [&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    }));
    ASSERT_TRUE(bridge().callStaticVoid(adView(), "addAdmobInterstitial", "()V"));

    // The Java part's timer thread calls back while no frame runs: the work waits in the queue.
    test::waitUntil([] { return eng::Engine::getInstance().pendingTaskCount() != 0; }, test::kGenerousSeconds,
                    std::chrono::milliseconds(5));
    ASSERT_EQ(eng::Engine::getInstance().pendingTaskCount(), 1u);
    EXPECT_EQ(runs.load(), 0);
    harness.step();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(Journal::getInstance().find("java-callback", "method", "onInterstialSuccess").size(), 1u);
}

// On a desktop no network banner ever loads, so the game's house banner stays up. The
// Java part reports from one timer thread, in time order: once an interstitial asked for after
// the banner has reported itself loaded, a banner report would have come before it.
TEST_F(JvmBridgeTest, NoNetworkBannerEverLoads) {
    std::atomic<int> loaded{0};
    bool interstitial = false;
    ASSERT_TRUE(bridge().setCallbackHandler("onBannerSuccess", [&] { ++loaded; }));
    ASSERT_TRUE(bridge().setCallbackHandler("onInterstialSuccess", [&] { interstitial = true; }));
    ASSERT_TRUE(bridge().callStaticVoid(adView(), "showBanner", "()V"));
    ASSERT_TRUE(bridge().callStaticVoid(adView(), "addAdmobInterstitial", "()V"));
    ASSERT_TRUE(stepUntil([&] { return interstitial; }));
    EXPECT_EQ(loaded.load(), 0);
}

// A store page is opened only for a package id or an http(s) store link; anything else a
// server sends is refused and logged.
TEST_F(JvmBridgeTest, StorePagesOpenOnlyPackageIdsAndStoreLinks) {
    struct Case {
        std::string id;
        const char* opened;  // what the Java part says, or null when it refuses
    } cases[] = {
        {"org.lunavelle.bakery", "store page of org.lunavelle.bakery"},
        {"com.example_2.Game", "store page of com.example_2.Game"},
        {"https://store.example/app/x", "store link https://store.example/app/x"},
        {"org.example;rm -rf ~", nullptr},
        {"../../etc/passwd", nullptr},
        {"", nullptr},
        {"org.example\nforged line", nullptr},
        {"https://store.example/a b", nullptr},
        {"javascript:alert(1)", nullptr},
        {"org.\xc3\xa9xample", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // True even for refused ids: the Java method was found and ran, and the refusal happens
        // inside it. Only the captured output tells the two outcomes apart.
        EXPECT_TRUE(bridge().callStaticVoid(adView(), "onOpenOther", "(Ljava/lang/String;)V", {c.id}));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.opened != nullptr) {
            EXPECT_NE(out.find(c.opened), std::string::npos) << out;
        }
        // Compares two conditions, so it fails both when a bad id is not refused and when a good
        // one is.
        EXPECT_EQ(err.find("not opened:") != std::string::npos, c.opened == nullptr) << err;
        // For the id with a line break in it, an unescaped message would count two line ends
        // instead of one and look like two log entries.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.opened != nullptr ? 0 : 1)
            << "one line, control characters escaped";
    }
}

TEST_F(JvmBridgeTest, InterstitialAndRewardVideoReports) {
    std::vector<std::string> ran;
    for (const auto& c : JavaBridge::nativeCallbacks()) {
        std::string name = c.methodName;
        bridge().setCallbackHandler(name, [&ran, name] { ran.push_back(name); });
    }
    const char* setProperty = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
    bridge().callStaticVoid(adView(), "addAdmobInterstitial", "()V");
    bridge().callStaticVoid(adView(), "addRewardVideo", "()V");
    // The two loads are separate requests, so either report may come first. The test waits for
    // both and then searches for each name without regard to order.
    ASSERT_TRUE(stepUntil([&] { return ran.size() == 2; }));
    EXPECT_NE(std::find(ran.begin(), ran.end(), "onInterstialSuccess"), ran.end());
    EXPECT_NE(std::find(ran.begin(), ran.end(), "onRewardVideoSuccess"), ran.end());

    // Closed early when so configured, watched to the end otherwise.
    bridge().callStaticString("java/lang/System", "setProperty", setProperty,
                              {"lunavelle.rewardVideo.closeEarly", "true"});
    // The property has to be set before the video is shown. The report expected is the third, at
    // index 2, after the two loads.
    bridge().callStaticVoid(adView(), "showRewardVideo", "()V");
    ASSERT_TRUE(stepUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran[2], "onRewardVideoClose");

    // System properties belong to the JVM and outlast this test, so this also turns the early
    // close off again for whatever runs next.
    bridge().callStaticString("java/lang/System", "setProperty", setProperty,
                              {"lunavelle.rewardVideo.closeEarly", "false"});
    bridge().callStaticVoid(adView(), "showRewardVideo", "()V");
    ASSERT_TRUE(stepUntil([&] { return ran.size() == 4; }));
    EXPECT_EQ(ran[3], "onRewardVideoCloseComplete");
}

TEST_F(JvmBridgeTest, PicturesAreKeptAndMailedWithoutAShell) {
    std::string path = bridge().callStaticString(adView(), "getSDPictures", kString);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(pictures + "/Lunavelle/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    // The folder is made and writable: the game writes the picture there.
    ASSERT_TRUE(eng::FileUtils::writeFileAtomically(path, "\x89PNG not really"));

    testing::internal::CaptureStdout();
    bridge().callStaticVoid(adView(), "savePrintScreen", "()V");
    bridge().callStaticVoid(adView(), "sendEmailPrintScreen", "()V");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("screenshot kept at " + path), std::string::npos) << out;

    test::waitUntil([] { return eng::FileUtils::readFile(mailLog).has_value(); });
    EXPECT_EQ(eng::FileUtils::readFile(mailLog).value_or("(no mail opener run)"),
              "--subject\nLunavelle\n--attach\n" + path + "\n");
    struct stat st {};
    EXPECT_NE(::stat("gotcha", &st), 0);
    EXPECT_NE(::stat((pictures + "/gotcha").c_str(), &st), 0);
}

}  // namespace
