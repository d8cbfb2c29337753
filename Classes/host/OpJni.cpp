// OpJni: calls into the host, through the installed HostServices.
#include "host/OpJni.h"

#include "host/HostServices.h"

void OpJni::onEvent(const char* id, const char* label, int value) {
    HostServices::shared().onEvent(id ? id : "", label ? label : "", value);
}

void OpJni::callPause() { HostServices::shared().showInterstitial("pause"); }

void OpJni::callWin() { HostServices::shared().showInterstitial("win"); }

void OpJni::callFail() { HostServices::shared().showInterstitial("fail"); }
