/*
 * Picks the Java part the bridge runs on and keeps the getter answers of the in-process one.
 * startJava() resets the bridge, tries the JVM when that is wanted, and falls back to
 * installStandIn(), which fills the bridge's method table. The answers sit in one static map that
 * the installed getters read when called, so setJavaAnswer() works without registering anything
 * again. Getter names are checked against kGetters, callback names against the bridge's own list.
 */
#include "host/common/JavaSetup.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/java/JavaBridge.h"
#include "host/common/AssetRoot.h"

namespace host {

namespace {

constexpr const char* kVoid = "()V";
constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";
constexpr const char* kGetter = "()Ljava/lang/String;";

// ADView's void methods, as the desktop Java part has them.
const char* const kVoidMethods[] = {
    "showBanner",       "hideBanner",   "addAdmobInterstitial", "showAdmobInterstitial", "addRewardVideo",
    "showRewardVideo",  "showCommon",   "onCommon",             "onYinSiZhengCe",        "showReview",
    "onMore",           "savePrintScreen", "sendEmailPrintScreen", "showNative",         "closeNative",
    "showExit",
};

// The getters with the in-process part's fixed answers.
const std::pair<const char*, const char*> kGetters[] = {
    {"getBannerHeight", "100"},
    {"getLanguage", "en"},
    {"getCountry", "US"},
    {"getSDPictures", ""},
};

// Built on first use and handed out by reference, so the getters and setJavaAnswer() share one
// table. There is no lock here.
std::map<std::string, std::string>& answers() {
    static std::map<std::string, std::string> table;
    return table;
}

void installStandIn(const std::vector<std::pair<std::string, std::string>>& given) {
    eng::JavaBridge& bridge = eng::JavaBridge::getInstance();
    eng::InProcessJava& table = bridge.inProcess();
    const std::string adView = bridge.javaClass("ADView");
    auto nothing = [](const std::vector<std::string>&) { return std::string(); };
    for (const char* name : kVoidMethods) table.addMethod(adView, name, kVoid, nothing);
    table.addMethod(adView, "onOpenOther", kStringArgVoid, nothing);

    // The order matters: clearing drops answers of an earlier start, the defaults go in next, and
    // `given` overwrites them. With {"getLanguage", "fr"} given, getLanguage answers "fr" and
    // getCountry still "US". Of two entries for one getter the later wins, and names outside
    // kGetters are skipped without a message.
    answers().clear();
    for (const auto& [name, text] : kGetters) answers()[name] = text;
    for (const auto& [name, text] : given)
        if (isJavaGetter(name)) answers()[name] = text;
    for (const auto& getter : kGetters) {
        std::string name = getter.first;
        // The lambda owns a copy of the name and looks the answer up at each call; a name no
        // longer in the map gives an empty string.
        table.addMethod(adView, name, kGetter, [name](const std::vector<std::string>&) { return answers()[name]; });
    }
}

// The desktop Java part's jar: build/java/lunavelle.jar for build/bin/<host>.
std::string javaPartJar() {
    std::string bin = executableDirectory();
    if (bin.empty()) return "";
    std::filesystem::path jar = std::filesystem::path(bin).parent_path() / "java" / "lunavelle.jar";
    std::error_code ec;
    // The error_code overload turns a failed file check into "no jar" instead of an exception.
    return std::filesystem::is_regular_file(jar, ec) ? jar.lexically_normal().string() : "";
}

}  // namespace

// The mode returned can differ from `wanted`, so callers must go by the result. `given` matters
// only to the in-process part.
JavaMode startJava(JavaMode wanted, const std::vector<std::pair<std::string, std::string>>& given) {
    eng::JavaBridge& bridge = eng::JavaBridge::getInstance();
    bridge.reset();
    if (wanted == JavaMode::Jvm) {
        std::string jar = javaPartJar();
        if (jar.empty())
            std::fprintf(stderr, "note: the desktop Java part (java/lunavelle.jar next to %s) is missing; "
                                 "using the in-process Java part\n",
                         executableDirectory().c_str());
        else if (bridge.useJvm(jar))
            return JavaMode::Jvm;
        else
            std::fprintf(stderr, "note: using the in-process Java part instead\n");
    }
    installStandIn(given);
    return JavaMode::Builtin;
}

void stopJava() {
    eng::JavaBridge::getInstance().reset();
    answers().clear();
}

bool isNativeCallback(const std::string& name) {
    for (const auto& c : eng::JavaBridge::nativeCallbacks())
        if (name == c.methodName) return true;
    return false;
}

bool isJavaGetter(const std::string& name) {
    for (const auto& g : kGetters)
        if (name == g.first) return true;
    return false;
}

std::string nativeCallbackNames() {
    std::string out;
    // The separator is empty only before the first name, which gives "a, b" with no comma at
    // either end.
    for (const auto& c : eng::JavaBridge::nativeCallbacks()) out += (out.empty() ? "" : ", ") + std::string(c.methodName);
    return out;
}

std::string javaGetterNames() {
    std::string out;
    for (const auto& g : kGetters) out += (out.empty() ? "" : ", ") + std::string(g.first);
    return out;
}

std::string fireJavaCallback(const std::string& name) {
    if (!eng::JavaBridge::triggerCallback(name))
        return "no native callback \"" + name + "\" (there are " + nativeCallbackNames() + ")";
    return "";
}

std::string setJavaAnswer(const std::string& method, const std::string& text) {
    // The name is checked first, so an unknown getter is reported as such even while the JVM is in
    // use.
    if (!isJavaGetter(method)) return "no getter \"" + method + "\" (there are " + javaGetterNames() + ")";
    if (eng::JavaBridge::getInstance().isUsingJvm())
        return "answers are for the in-process Java part (--java builtin), not the JVM";
    answers()[method] = text;
    return "";
}

}  // namespace host
