// HostCallbacks: the host app's calls into the game.
//
// Read first: a class of static calls, no state. The JNI library's exported functions
// call them, and so does the desktop's simulated store; they run on the engine's
// thread, at once. Only paySucc defers its crediting (BuyGoldData credits it 0.1 s
// later on the engine's scheduler). payFail is this game's own answer for a purchase
// that did not go through; a host that never sends it leaves the shop to stop waiting
// by itself. The calls the other way, into the host, are
// OpJni's (host/OpJni.h).
#pragma once

class HostCallbacks {
public:
    static void signSucc();
    // Ends the analytics SDK and then the director (the game closes).
    static void exitApp();
    // A purchase succeeded: the product id goes to BuyGoldData (null is taken as ""),
    // with the host's ticket for it when the host keeps a record (see BuyGoldData.h).
    static void paySucc(const char* productId, const char* ticket = nullptr);
    // A purchase did not go through (declined, cancelled or failed): nothing is credited;
    // an open coin shop ends its wait and says so ("PurchaseFail", with the pack 1 to 6
    // or 0 for an id no pack has).
    static void payFail(const char* productId);
    // A reward: three more moves when a level is being played, nothing elsewhere.
    static void coinsReward(int amount);
    static void coinsRewardByTapjoy(int amount);
    static void coinsRewardFail();
};
