/*
 * Runs static Java methods in a JVM inside this process and connects Java's native callbacks to
 * JavaBridge. The JVM pointer is shared by the process and is set once, by the first successful
 * start; each backend object adds its own cache of class references. Work goes through currentEnv,
 * which gives the JNI environment of the calling thread. A call makes its Java strings in a local
 * frame, runs the method, turns a Java exception into a warning and pops the frame. start() must
 * succeed before a backend exists, and it registers the callbacks before handing the backend out.
 */
#include "engine/java/jni/JniJava.h"

#include <array>
#include <cstdio>
#include <utility>

#include <dlfcn.h>
#include <jni.h>

#include "engine/core/Warning.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaString.h"

#ifndef LUNAVELLE_LIBJVM_PATH
#define LUNAVELLE_LIBJVM_PATH "libjvm.so"
#endif

namespace eng {

namespace {

using CreateVm = jint(JNICALL*)(JavaVM**, void**, void*);
using GetCreatedVms = jint(JNICALL*)(JavaVM**, jsize, jsize*);

// Not cleared once set, so a later start() finds it and skips startVm.
JavaVM* g_vm = nullptr;
std::string g_classPath;

// A JNIEnv belongs to one thread, so it is asked for on each use and must not be stored. A thread
// the JVM does not know yet is attached first; null means there is no JVM or it refused the
// thread.
JNIEnv* currentEnv() {
    if (g_vm == nullptr) return nullptr;
    void* env = nullptr;
    jint rc = g_vm->GetEnv(&env, JNI_VERSION_1_8);
    if (rc == JNI_EDETACHED) rc = g_vm->AttachCurrentThread(&env, nullptr);
    return rc == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

std::string fromJava(JNIEnv* env, jstring text);

// Clears a pending Java exception; warns of it first, with what it says of itself, when `what`
// is given.
bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // The exception must be cleared before the lookups below, because JNI does not allow them
    // while one is pending. The local reference in `thrown` stays valid.
    env->ExceptionClear();
    if (what != nullptr) {
        std::string said = "(no description)";
        jclass object = env->FindClass("java/lang/Object");
        jmethodID toString = object != nullptr ? env->GetMethodID(object, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString != nullptr && thrown != nullptr) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck() && text != nullptr) said = fromJava(env, text);
            // toString() is Java code and may throw as well; the placeholder text is then kept.
            env->ExceptionClear();
            if (text != nullptr) env->DeleteLocalRef(text);
        }
        env->ExceptionClear();
        if (object != nullptr) env->DeleteLocalRef(object);
        warnf("java", "Java exception in %s: %s", what, said.c_str());
    }
    if (thrown != nullptr) env->DeleteLocalRef(thrown);
    return true;
}

// Goes through UTF-16 because NewStringUTF expects modified UTF-8, which encodes NUL and
// characters above U+FFFF differently. Null, with an exception pending, when the string cannot be
// made.
jstring toJava(JNIEnv* env, const std::string& text) {
    std::u16string u = utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (text == nullptr) return "";
    // The length counts UTF-16 units, not characters. GetStringRegion copies them, so nothing has
    // to be released afterwards.
    jsize length = env->GetStringLength(text);
    std::u16string u(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&u[0]));
    return utf16ToUtf8(u);
}

// The native side of each callback: hands it to the main thread, whatever thread calls it.
template <size_t I>
void JNICALL nativeCallback(JNIEnv*, jclass) {
    // JNI passes no user data to a native function, so each callback needs a function of its own;
    // the template argument selects its list entry.
    JavaBridge::triggerCallback(JavaBridge::nativeCallbacks()[I].methodName);
}

// Expands the indices 0 to 4 into the addresses of nativeCallback<0> to nativeCallback<4>, so that
// a loop can pick them by number.
template <size_t... I>
constexpr std::array<void (*)(JNIEnv*, jclass), sizeof...(I)> callbackTable(std::index_sequence<I...>) {
    return {&nativeCallback<I>...};
}

bool startVm(const std::string& classPath, const std::vector<std::string>& extra, std::string& error) {
    // The library stays loaded after a successful start, since the JVM runs from its code until
    // the process ends.
    void* lib = ::dlopen(LUNAVELLE_LIBJVM_PATH, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* why = ::dlerror();
        error = std::string("cannot load ") + LUNAVELLE_LIBJVM_PATH + ": " + (why != nullptr ? why : "?");
        return false;
    }
    auto getCreated = reinterpret_cast<GetCreatedVms>(::dlsym(lib, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateVm>(::dlsym(lib, "JNI_CreateJavaVM"));
    if (getCreated == nullptr || create == nullptr) {
        error = "the JVM library has no invocation interface";
        return false;
    }
    jsize count = 0;
    JavaVM* existing = nullptr;
    // A JVM that something else in the process already created is adopted, as a second one cannot
    // be made. The options below do not apply to it.
    if (getCreated(&existing, 1, &count) == JNI_OK && count > 0) {
        g_vm = existing;
        g_classPath = classPath;
        return true;
    }

    std::vector<std::string> texts{
        "-Djava.class.path=" + classPath,
        "-Xrs",  // the host keeps its own handling of SIGINT, SIGTERM and SIGQUIT
        "-Djava.awt.headless=true",
        "-XX:+UseSerialGC",
        "-Xmx256m",
    };
    texts.insert(texts.end(), extra.begin(), extra.end());
    // The options point into the strings of `texts`, so that vector must be complete here: adding
    // to it later could move the strings and leave the pointers dangling.
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = const_cast<char*>(texts[i].c_str());
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM does not know makes the creation fail, and `error` carries the code.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    jint rc = create(&vm, &env, &args);
    if (rc != JNI_OK) {
        error = "the JVM did not start (error " + std::to_string(rc) + ")";
        return false;
    }
    g_vm = vm;
    g_classPath = classPath;
    return true;
}

}  // namespace

std::unique_ptr<JniJava> JniJava::start(const std::string& classPath, const std::vector<std::string>& options,
                                        const std::string& package, std::string& error) {
    if (g_vm == nullptr) {
        if (!startVm(classPath, options, error)) return nullptr;
    } else if (classPath != g_classPath) {
        warnf("java", "the JVM is already running with class path %s; %s is not used", g_classPath.c_str(),
              classPath.c_str());
    }
    // registerCallbacks uses the environment without testing it, so this check has to come first.
    if (currentEnv() == nullptr) {
        error = "this thread cannot be attached to the JVM";
        return nullptr;
    }
    std::unique_ptr<JniJava> backend(new JniJava());
    backend->registerCallbacks(package);
    return backend;
}

// Releases the global references that findClass made. Class handles given out in a JavaMethodInfo
// end here too; the bridge's serial keeps them from being used with a later backend.
JniJava::~JniJava() {
    JNIEnv* env = currentEnv();
    if (env == nullptr) return;
    for (auto& [name, cls] : _classes) env->DeleteGlobalRef(static_cast<jobject>(cls));
}

// Takes a name with slashes. Found classes are cached for the life of the backend; a missing one
// is not, so it is searched for again next time.
void* JniJava::findClass(const std::string& name) {
    auto it = _classes.find(name);
    if (it != _classes.end()) return it->second;
    JNIEnv* env = currentEnv();
    if (env == nullptr) return nullptr;
    jclass local = env->FindClass(name.c_str());
    // A failed FindClass leaves an exception pending, so it is cleared before returning.
    if (clearException(env, nullptr) || local == nullptr) return nullptr;
    // The local reference belongs to this thread and its current frame. The global one works on
    // any thread and keeps the class loaded, which keeps its method ids valid.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    _classes[name] = global;
    return global;
}

void JniJava::registerCallbacks(const std::string& package) {
    static constexpr auto table = callbackTable(std::make_index_sequence<5>());
    const auto& callbacks = JavaBridge::nativeCallbacks();
    static_assert(table.size() == 5, "one native function per callback");
    JNIEnv* env = currentEnv();
    for (size_t i = 0; i < callbacks.size() && i < table.size(); ++i) {
        // With package "org/lunavelle/game" the fourth entry becomes
        // "org/lunavelle/game/ADBannerView".
        std::string className = package.empty() ? callbacks[i].className : package + "/" + callbacks[i].className;
        auto cls = static_cast<jclass>(findClass(className));
        if (cls == nullptr) {
            warnf("java", "Java class %s is missing; its callback %s is not connected", className.c_str(),
                  callbacks[i].methodName);
            // One missing class costs only its own callback; the loop goes on with the others.
            continue;
        }
        JNINativeMethod method{const_cast<char*>(callbacks[i].methodName), const_cast<char*>("()V"),
                               reinterpret_cast<void*>(table[i])};
        if (env->RegisterNatives(cls, &method, 1) != JNI_OK) {
            // A failed registration leaves a Java exception pending that would disturb the next
            // JNI call.
            clearException(env, nullptr);
            warnf("java", "Java class %s declares no native %s()", className.c_str(), callbacks[i].methodName);
        }
    }
}

bool JniJava::findStaticMethod(JavaMethodInfo& info) {
    JNIEnv* env = currentEnv();
    if (env == nullptr) return false;
    auto cls = static_cast<jclass>(findClass(info.className));
    if (cls == nullptr) return false;
    // This may run the static initializer of the class, so an exception can come from there as
    // well as from a missing method.
    jmethodID method = env->GetStaticMethodID(cls, info.methodName.c_str(), info.signature.c_str());
    if (clearException(env, nullptr) || method == nullptr) return false;
    // The handle is borrowed from the cache, so the caller must not delete it.
    info.classHandle = cls;
    info.methodHandle = method;
    return true;
}

namespace {

// The arguments as Java strings in a local frame that the caller pops; false when the JVM ran
// out of memory making them.
bool makeArgs(JNIEnv* env, const std::vector<std::string>& args, std::vector<jvalue>& values) {
    for (const std::string& a : args) {
        jvalue v;
        v.l = toJava(env, a);
        if (v.l == nullptr) {
            // Values made so far need no cleanup here, as the caller's frame owns them.
            clearException(env, "making a Java string");
            return false;
        }
        values.push_back(v);
    }
    return true;
}

std::string describe(const JavaMethodInfo& info) { return info.className + "." + info.methodName; }

}  // namespace

void JniJava::callStaticVoid(const JavaMethodInfo& info, const std::vector<std::string>& args) {
    JNIEnv* env = currentEnv();
    // Room for one reference per argument and a few more for the result and the exception
    // handling.
    if (env == nullptr || env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) return;
    std::vector<jvalue> values;
    if (makeArgs(env, args, values)) {
        env->CallStaticVoidMethodA(static_cast<jclass>(info.classHandle), static_cast<jmethodID>(info.methodHandle),
                                   values.data());
        clearException(env, describe(info).c_str());
    }
    // Frees the argument strings now. A native thread that stays attached does not return to Java,
    // so without the frame they would pile up with each call.
    env->PopLocalFrame(nullptr);
}

std::string JniJava::callStaticString(const JavaMethodInfo& info, const std::vector<std::string>& args) {
    JNIEnv* env = currentEnv();
    if (env == nullptr || env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) return "";
    std::string result;
    std::vector<jvalue> values;
    if (makeArgs(env, args, values)) {
        jobject r = env->CallStaticObjectMethodA(static_cast<jclass>(info.classHandle),
                                                 static_cast<jmethodID>(info.methodHandle), values.data());
        // After an exception the returned reference must not be used, so the result stays "".
        // Otherwise the text is copied out before the pop below frees `r`; a null reference gives
        // "" as well.
        if (!clearException(env, describe(info).c_str())) result = fromJava(env, static_cast<jstring>(r));
    }
    env->PopLocalFrame(nullptr);
    return result;
}

}  // namespace eng
