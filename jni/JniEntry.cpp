// The library's doors for the Java host: JNI_OnLoad, the engine renderer's native
// entry points, and the callbacks of the host's OpMain class.
//
// Read first: the host loads the library (JNI_OnLoad keeps the VM and the host
// classes), tells it where the content and the player's data are (nativeSetPaths),
// and its GL renderer calls nativeInit each time its surface is created. The first
// call sets the frame size, makes the renderer, creates the one GameApp and runs it
// (launch shows the first screen). A later call means the GL context was lost and made
// again: the renderer is made afresh (textures make their handles again on first
// draw), "event_come_to_foreground" is posted and the director's defaults are set
// again; no second GameApp is made. nativeRender steps one frame. The OpMain
// callbacks hand over to OpJni at once, on the calling thread (the GL thread).
// Only the Java_* functions and JNI_OnLoad are exported; everything else is hidden.
#include <jni.h>

#include <memory>
#include <string>

#include "JniHostServices.h"
#include "JniSession.h"
#include "app/HostCallbacks.h"

namespace {

// Copies a Java string out as UTF-8 (Java's own flavour for the rare characters
// outside the basic plane) and releases its characters.
std::string copyString(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        JniHostServices::clearException(env, "GetStringUTFChars");
        return std::string();
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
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

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeRender(JNIEnv*, jclass) {
    JniSession::shared().renderFrame();
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeOnPause(JNIEnv*, jclass) {
    JniSession::shared().pause();
}

JNIEXPORT void JNICALL Java_com_frostfruit_engine_FrostRenderer_nativeOnResume(JNIEnv*, jclass) {
    JniSession::shared().resume();
}

// ---- the host's callbacks ---------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_signSucc(JNIEnv*, jclass) { HostCallbacks::signSucc(); }

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_exitApp(JNIEnv*, jclass) { HostCallbacks::exitApp(); }

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_paySucc(JNIEnv* env, jclass, jstring productId) {
    const std::string id = copyString(env, productId);
    HostCallbacks::paySucc(id.c_str());
}

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_coinsReward(JNIEnv*, jclass, jint amount) { HostCallbacks::coinsReward(amount); }

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_coinsRewardByTapjoy(JNIEnv*, jclass, jint amount) {
    HostCallbacks::coinsRewardByTapjoy(amount);
}

JNIEXPORT void JNICALL Java_com_nusk_op_OpMain_coinsRewardFail(JNIEnv*, jclass) { HostCallbacks::coinsRewardFail(); }

// ---- what the host check reads and asks for ---------------------------------------------

JNIEXPORT jint JNICALL Java_com_frostfruit_engine_FrostDebug_probe(JNIEnv* env, jclass, jstring what) {
    return JniSession::shared().probe(copyString(env, what));
}

JNIEXPORT jboolean JNICALL Java_com_frostfruit_engine_FrostDebug_command(JNIEnv* env, jclass, jstring what) {
    return JniSession::shared().command(copyString(env, what)) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
