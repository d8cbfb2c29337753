// OpJni: the game's channel to its host app.
//
// Read first: a class of static calls, no state. Calls into the host are handed to the
// installed HostServices (the JNI host looks the Java static methods up; a host that
// lacks one does nothing). The host's answers come back the other way, through
// HostCallbacks (app/HostCallbacks.h), which sits above the screens it reaches.
#pragma once

class OpJni {
public:
    // ---- calls into the host --------------------------------------------------------
    // Back press on the main menu: the host's answer, false when it has no answer.
    static bool callOnBackPressed();
    // Interstitial adverts at the pause dialog, the win and the out-of-moves dialogs.
    static void callPause();
    static void callWin();
    static void callFail();
    static void callToMore();
    static void callToMarket();
    static void callShare();
    static void callRank();
    // Whether the host has a store to buy from (a store-less desktop has none).
    static bool hasStore();
    // Starts the store's purchase flow for a product id (logs "send purchase %s").
    static void callLaunchPurchaseFlow(const char* productId);
    static void hiddenBanner();
    // Reports an analytics event (id, label, value). Null texts are sent as empty.
    static void onEvent(const char* id, const char* label, int value);
};
