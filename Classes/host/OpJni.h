// OpJni: the game's channel to its host app, both ways.
//
// Read first: a class of static calls, no state. Calls into the host are handed to the
// installed HostServices (the JNI host looks the Java static methods up; a host that
// lacks one does nothing). The host's answers come back through the static callbacks
// below: the JNI library's exported functions call them, and so does the desktop's
// simulated store. They run on the engine's thread, at once; only paySucc defers its
// crediting (BuyGoldData credits it 0.1 s later on the engine's scheduler).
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
    // Starts the store's purchase flow for a product id (logs "send purchase %s").
    static void callLaunchPurchaseFlow(const char* productId);
    static void hiddenBanner();
    // Reports an analytics event (id, label, value). Null texts are sent as empty.
    static void onEvent(const char* id, const char* label, int value);

    // ---- callbacks from the host -------------------------------------------------------
    static void signSucc();
    // Ends the analytics SDK and then the director (the game closes).
    static void exitApp();
    // A purchase succeeded: the product id goes to BuyGoldData (null is taken as ""),
    // with the host's ticket for it when the host keeps a record (see BuyGoldData.h).
    static void paySucc(const char* productId, const char* ticket = nullptr);
    // A reward: three more moves when a level is being played, nothing elsewhere.
    static void coinsReward(int amount);
    static void coinsRewardByTapjoy(int amount);
    static void coinsRewardFail();
};
