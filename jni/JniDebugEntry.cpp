// The test build's extra doors: FrostDebug.probe and FrostDebug.command, the host
// check's window into the game (JniSessionDebug.cpp). Not in the shipped library.
#include <jni.h>

#include <string>

#include "JniHostServices.h"
#include "JniSession.h"

namespace {

std::string copyCommand(JNIEnv* env, jstring text) {
    if (!text || env->GetStringLength(text) > 4096) return std::string();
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

JNIEXPORT jint JNICALL Java_com_frostfruit_engine_FrostDebug_probe(JNIEnv* env, jclass, jstring what) {
    return JniSession::shared().probe(copyCommand(env, what));
}

JNIEXPORT jboolean JNICALL Java_com_frostfruit_engine_FrostDebug_command(JNIEnv* env, jclass, jstring what) {
    return JniSession::shared().command(copyCommand(env, what)) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
