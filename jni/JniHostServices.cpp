// JniHostServices: the method cache and the calls, each releasing what it made.
#include "JniHostServices.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/nodes/Utf8.h"

namespace {

// Carries the game's requests to static methods of two Java classes. attachVm stores the VM and
// the class references; lookup combines these with a method name and signature, and the call
// wrappers then convert any text, make the call and clear what it threw. attachVm has to come
// first: lookup refuses without a VM, and it remembers a method as missing if its class was not
// there. The VM and class references are shared by the process, while method ids are cached per
// object.
JavaVM* g_vm = nullptr;
jclass g_opMain = nullptr;
jclass g_umeng = nullptr;

jclass globalClass(JNIEnv* env, const char* path) {
    jclass local = env->FindClass(path);
    if (!local) {
        if (env->ExceptionCheck()) env->ExceptionClear();  // NoClassDefFoundError: expected here
        engine::log("host: class %s not found; its calls do nothing", path);
        return nullptr;
    }
    // FindClass gives a local reference, which dies when the native call returns to Java. The
    // global one outlives it and also keeps the class loaded, which the cached method ids depend
    // on.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

void JniHostServices::attachVm(JavaVM* vm) {
    g_vm = vm;
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) return;
    // The null checks let a repeated call keep the references already held and search again only
    // for a class that was not found.
    if (!g_opMain) g_opMain = globalClass(env, kOpMainClass);
    if (!g_umeng) g_umeng = globalClass(env, kUmengClass);
}

JavaVM* JniHostServices::vm() { return g_vm; }

// Callers run this straight after a Java call, because most JNI functions may not be used while an
// exception is pending.
bool JniHostServices::clearException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    engine::log("host: Java exception during %s", during);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

jstring JniHostServices::newString(JNIEnv* env, const std::string& utf8) {
    // Java's own UTF-8 flavour differs from the standard one, so go through UTF-16.
    std::vector<jchar> units;
    for (uint32_t cp : engine::decodeUtf8(utf8)) {
        // Lone surrogates and values past the Unicode range become U+FFFD, so the arithmetic below
        // can only produce valid pairs.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp >= 0x10000) {
            // For example, U+1F600 leaves 0xF600: its top ten bits, 0x3D, give 0xD83D and its low
            // ten bits, 0x200, give 0xDE00.
            cp -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    jstring s = env->NewString(units.empty() ? nullptr : units.data(), static_cast<jsize>(units.size()));
    if (!s) clearException(env, "NewString");
    return s;
}

bool JniHostServices::lookup(Host host, const char* name, const char* signature, JNIEnv** env, Method* method) {
    if (!g_vm || g_vm->GetEnv(reinterpret_cast<void**>(env), JNI_VERSION_1_4) != JNI_OK || !*env) {
        engine::log("host: %s called on a thread the Java VM does not know; skipped", name);
        return false;
    }
    // The signature is part of the key because Java methods can share a name, as in
    // "com/nusk/op/OpMain.callShare()V".
    const std::string key = std::string(host == Host::OpMain ? kOpMainClass : kUmengClass) + "." + name + signature;
    auto it = m_methods.find(key);
    if (it == m_methods.end()) {
        Method found;
        found.cls = host == Host::OpMain ? g_opMain : g_umeng;
        if (found.cls) {
            found.id = (*env)->GetStaticMethodID(found.cls, name, signature);
            // A missing method leaves a NoSuchMethodError pending; it is expected here.
            if (!found.id && (*env)->ExceptionCheck()) (*env)->ExceptionClear();
        }
        if (!found.id)
            engine::log("host: no static method %s.%s%s; the call does nothing",
                        host == Host::OpMain ? kOpMainClass : kUmengClass, name, signature);
        // Failures are stored too, with a null id, so later calls neither search nor log again.
        it = m_methods.emplace(key, found).first;
    }
    if (!it->second.id) return false;
    *method = it->second;
    return true;
}

void JniHostServices::callVoid(const char* name) {
    JNIEnv* env = nullptr;
    Method m;
    if (!lookup(Host::OpMain, name, "()V", &env, &m)) return;
    env->CallStaticVoidMethod(m.cls, m.id);
    clearException(env, name);
}

void JniHostServices::callVoidString(const char* name, const std::string& text) {
    JNIEnv* env = nullptr;
    Method m;
    if (!lookup(Host::OpMain, name, "(Ljava/lang/String;)V", &env, &m)) return;
    jstring arg = newString(env, text);
    // Nothing needs releasing here, and newString has already cleared the exception.
    if (!arg) return;
    env->CallStaticVoidMethod(m.cls, m.id, arg);
    clearException(env, name);
    // Without this, references would pile up when many calls are made before control returns to
    // Java.
    env->DeleteLocalRef(arg);
}

bool JniHostServices::callOnBackPressed() {
    JNIEnv* env = nullptr;
    Method m;
    if (!lookup(Host::OpMain, "callOnBackPressed", "()Z", &env, &m)) return false;
    const jboolean answer = env->CallStaticBooleanMethod(m.cls, m.id);
    // After an exception the returned value means nothing, so this check comes before the answer
    // is used.
    if (clearException(env, "callOnBackPressed")) return false;
    return answer == JNI_TRUE;
}

void JniHostServices::showInterstitial(const std::string& placement) {
    JNIEnv* env = nullptr;
    Method m;
    if (!lookup(Host::OpMain, "callShowInterstitial", "(Ljava/lang/String;)I", &env, &m)) return;
    jstring arg = newString(env, placement);
    if (!arg) return;
    // The Java method returns an int, so the int form of the call is required even though the
    // result is dropped.
    env->CallStaticIntMethod(m.cls, m.id, arg);
    clearException(env, "callShowInterstitial");
    env->DeleteLocalRef(arg);
}

void JniHostServices::toMore() { callVoid("callToMore"); }

void JniHostServices::viewInMarket() { callVoid("callViewInMarket"); }

void JniHostServices::share() { callVoid("callShare"); }

void JniHostServices::rank() { callVoid("callRank"); }

void JniHostServices::launchPurchaseFlow(const std::string& productId) {
    callVoidString("callLaunchPurchaseFlow", productId);
}

void JniHostServices::hideBanner() { callVoid("hideBanner"); }

void JniHostServices::purchaseCredited(const std::string& productId) {
    callVoidString("onPurchaseCredited", productId);
}

void JniHostServices::onEvent(const std::string& id, const std::string& label, int value) {
    JNIEnv* env = nullptr;
    Method m;
    if (!lookup(Host::Umeng, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I", &env, &m)) return;
    jstring jid = newString(env, id);
    // The label is made only if the id was; the call needs both, and the deletes below release
    // whichever exists.
    jstring jlabel = jid ? newString(env, label) : nullptr;
    if (jid && jlabel) {
        env->CallStaticIntMethod(m.cls, m.id, jid, jlabel, static_cast<jint>(value));
        clearException(env, "onEvent");
    }
    if (jlabel) env->DeleteLocalRef(jlabel);
    if (jid) env->DeleteLocalRef(jid);
}
