// OpJni: calls into the host through the installed HostServices.
#include "host/OpJni.h"

#include "engine/core/Log.h"
#include "host/HostServices.h"

namespace {

// A null pointer given to the %s of the log call below would be undefined behaviour, so it becomes
// an empty string; any other pointer passes through uncopied and stays the caller's.
const char* text(const char* s) { return s ? s : ""; }

}  // namespace

bool OpJni::callOnBackPressed() { return HostServices::shared().callOnBackPressed(); }

// The pause, win and fail calls go through the same host method, so the word passed here is all
// that tells them apart.
void OpJni::callPause() { HostServices::shared().showInterstitial("pause"); }

void OpJni::callWin() { HostServices::shared().showInterstitial("win"); }

void OpJni::callFail() { HostServices::shared().showInterstitial("fail"); }

void OpJni::callToMore() { HostServices::shared().toMore(); }

void OpJni::callToMarket() { HostServices::shared().viewInMarket(); }

void OpJni::callShare() { HostServices::shared().share(); }

void OpJni::callRank() { HostServices::shared().rank(); }

bool OpJni::hasStore() { return HostServices::shared().hasStore(); }

void OpJni::callLaunchPurchaseFlow(const char* productId) {
    engine::log("send purchase %s", text(productId));
    HostServices::shared().launchPurchaseFlow(text(productId));
}

void OpJni::hiddenBanner() { HostServices::shared().hideBanner(); }

void OpJni::onEvent(const char* id, const char* label, int value) {
    HostServices::shared().onEvent(text(id), text(label), value);
}
