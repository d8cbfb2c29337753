// The library's doors for the Java host: JNI_OnLoad, the renderer's native entry points
// and the callbacks of the host's OpMain class.
//
// Read first: the host loads the library (JNI_OnLoad keeps the VM and the host
// classes), tells it where the content and the player's data are (nativeSetPaths), and
// its GL renderer calls nativeInit each time its surface (and GL context) is created and
// nativeRender once a frame, on its render thread with the context current. Every other
// entry may be called from any thread: it is queued and runs at the start of the next
// frame, in order (JniSession.h); paySucc writes the purchase to the journal before it
// returns. Only the Java_* functions and JNI_OnLoad are exported; everything else is
// hidden. The test build adds FrostDebug's two entries (JniDebugEntry.cpp).
#include <jni.h>

#include <string>

#include "JniHostServices.h"
#include "JniSession.h"
#include "engine/core/Log.h"

namespace {

// Copies a Java string out as UTF-8 (Java's own flavour for the rare characters
// outside the basic plane) and releases its characters. A string longer than `limit`
// characters is not copied (hostile input stays bounded); `*tooLong` says so.
std::string copyString(JNIEnv* env, jstring text, jsize limit = 1 << 16, bool* tooLong = nullptr) {
    if (tooLong) *tooLong = false;
    if (!text) return std::string();
    if (env->GetStringLength(text) > limit) {
        if (tooLong) *tooLong = true;
        return std::string();
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        JniHostServices::clearException(env, "GetStringUTFChars");
        return std::string();
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

void post(HostCall::Kind kind, int id = 0, float x = 0, float y = 0) {
    HostCall call{kind};
    call.id = id;
    call.x = x;
    call.y = y;
    JniSession::shared().post(std::move(call));
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* reserved) {
    JniHostServices::attachVm(vm);
    return JNI_VERSION_1_4;
}

// ---- the engine's GL renderer -----------------------------------------------------------

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeSetPaths(JNIEnv* env, jclass, jstring assetRoot,
                                                                               jstring dataDir) {
    JniSession::shared().setPaths(copyString(env, assetRoot), copyString(env, dataDir));
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    JniSession::shared().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                                       jint height) {
    post(HostCall::Kind::SurfaceChanged, 0, static_cast<float>(width), static_cast<float>(height));
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeRender(JNIEnv*, jclass) {
    JniSession::shared().renderFrame();
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeOnPause(JNIEnv*, jclass) {
    post(HostCall::Kind::Pause);
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeOnResume(JNIEnv*, jclass) {
    post(HostCall::Kind::Resume);
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                                   jfloat y) {
    post(HostCall::Kind::TouchBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                                  jfloat y) {
    post(HostCall::Kind::TouchMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                                 jfloat y) {
    post(HostCall::Kind::TouchEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                                    jfloat y) {
    post(HostCall::Kind::TouchCancelled, id, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeKeyBack(JNIEnv*, jclass) {
    const bool taken = JniSession::shared().backTaken();
    post(HostCall::Kind::Back);
    return taken ? JNI_TRUE : JNI_FALSE;
}

// ---- the host's callbacks ---------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_signSucc(JNIEnv*, jclass) { post(HostCall::Kind::SignSucc); }

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_exitApp(JNIEnv*, jclass) { post(HostCall::Kind::ExitApp); }

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_paySucc(JNIEnv* env, jclass, jstring productId) {
    bool tooLong = false;
    const std::string id = copyString(env, productId, PurchaseJournal::kMaxProductId, &tooLong);
    if (tooLong) {
        engine::log("purchases: a purchase with a product id longer than %zu characters is refused",
                    PurchaseJournal::kMaxProductId);
        return;
    }
    JniSession::shared().purchase(id);
}

// This game's own answer for a purchase that did not go through (declined, cancelled,
// failed): nothing is credited, an open coin shop stops waiting and says so.
JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_payFail(JNIEnv* env, jclass, jstring productId) {
    bool tooLong = false;
    HostCall call{HostCall::Kind::PayFail};
    call.productId = copyString(env, productId, PurchaseJournal::kMaxProductId, &tooLong);
    if (tooLong) call.productId.clear();
    JniSession::shared().post(std::move(call));
}

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_coinsReward(JNIEnv*, jclass, jint amount) {
    post(HostCall::Kind::CoinsReward, amount);
}

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_coinsRewardByTapjoy(JNIEnv*, jclass, jint amount) {
    post(HostCall::Kind::CoinsRewardByTapjoy, amount);
}

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_coinsRewardFail(JNIEnv*, jclass) {
    post(HostCall::Kind::CoinsRewardFail);
}

}  // extern "C"
