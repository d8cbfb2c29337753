// JniHostServices: the host services of the Java host, reached through JNI.
//
// Read first: JNI_OnLoad keeps the Java VM and looks the host's two classes up once
// ("com/nusk/op/OpMain", "com/common/utils/UmengEvent"), keeping global references.
// Each static method is looked up by class, name and signature the first time it is
// called and its id is kept; a class or method the host lacks is logged once and its
// calls do nothing from then on (a boolean answer is false). Every Java exception a
// call leaves is described to the log and cleared. Texts go over as Java strings made
// from UTF-8 (bad bytes become U+FFFD) and their local references are deleted right
// after the call. Calls are made on the calling thread, which must be one the VM knows
// (the host's GL thread); on any other thread the call is logged and skipped.
// The analytics SDK's life-cycle calls have no Java side here and do nothing.
// onPurchaseCredited(String) is optional: a host without it is told nothing (logged once).
#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "host/HostServices.h"

class JniHostServices : public HostServices {
public:
    // Keeps the VM and the host classes' global references (called from JNI_OnLoad).
    static void attachVm(JavaVM* vm);
    static JavaVM* vm();

    void onEvent(const std::string& id, const std::string& label, int value) override;
    void analyticsStart(const std::string&, const std::string&) override {}
    void analyticsFrame(float) override {}
    void analyticsBackground() override {}
    void analyticsForeground() override {}
    void analyticsEnd() override {}
    void analyticsLevel(const std::string&, const std::string&) override {}

    bool callOnBackPressed() override;
    void showInterstitial(const std::string& placement) override;
    void toMore() override;
    void viewInMarket() override;
    void share() override;
    void rank() override;
    void launchPurchaseFlow(const std::string& productId) override;
    void hideBanner() override;
    void purchaseCredited(const std::string& productId) override;

    static constexpr const char* kOpMainClass = "com/nusk/op/OpMain";
    static constexpr const char* kUmengClass = "com/common/utils/UmengEvent";

    // A Java string of UTF-8 text (a local reference; null when it cannot be made).
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // Logs and clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* during);

private:
    enum class Host { OpMain, Umeng };
    struct Method {
        jclass cls = nullptr;
        jmethodID id = nullptr;
    };
    // The environment of this thread and the method, or false (logged) when missing.
    bool lookup(Host host, const char* name, const char* signature, JNIEnv** env, Method* method);
    void callVoid(const char* name);
    void callVoidString(const char* name, const std::string& text);

    std::map<std::string, Method> m_methods;  // "class.name(signature)" -> method (id null: missing)
};
