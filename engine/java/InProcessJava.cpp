/*
 * Answers static Java calls from a table of C++ handlers keyed by class, name and signature. Names
 * are turned into slashed form when a handler is added or removed. Lookups and calls take the name
 * in JavaMethodInfo as it stands, so it must have slashes already, as JavaBridge gives it.
 */
#include "engine/java/InProcessJava.h"

#include "engine/java/JavaBridge.h"

namespace eng {

void InProcessJava::addMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, Handler handler) {
    _methods[Key{JavaBridge::normalizeClassName(className), methodName, signature}] = std::move(handler);
}

void InProcessJava::removeMethod(const std::string& className, const std::string& methodName,
                                 const std::string& signature) {
    _methods.erase(Key{JavaBridge::normalizeClassName(className), methodName, signature});
}

bool InProcessJava::findStaticMethod(JavaMethodInfo& info) {
    return _methods.count(Key{info.className, info.methodName, info.signature}) != 0;
}

std::string InProcessJava::call(const JavaMethodInfo& info, const std::vector<std::string>& args) {
    auto it = _methods.find(Key{info.className, info.methodName, info.signature});
    // The method may have been removed since it was found, and invoking an empty std::function
    // would throw; both cases give "".
    if (it == _methods.end() || !it->second) return "";
    Handler handler = it->second;  // the handler may change the table
    return handler(args);
}

void InProcessJava::callStaticVoid(const JavaMethodInfo& info, const std::vector<std::string>& args) {
    call(info, args);
}

std::string InProcessJava::callStaticString(const JavaMethodInfo& info, const std::vector<std::string>& args) {
    return call(info, args);
}

}  // namespace eng
