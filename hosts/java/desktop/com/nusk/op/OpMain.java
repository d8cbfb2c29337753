package com.nusk.op;

import com.frostfruit.desktop.FrostDesktop;

/**
 * The desktop host's bridge class: what the library asks of the host (store, adverts,
 * sharing, the Back press on the main menu) and the library's six callbacks. This host
 * has no adverts or social network: it prints what a phone would show. Its store
 * approves every purchase half a second later, from its own thread, as a real store
 * answers; it consumes a purchase only once the library says its coins are committed.
 */
public final class OpMain {
    private OpMain() {}

    /** Back on the main menu: this host closes the game. */
    public static boolean callOnBackPressed() {
        FrostDesktop host = FrostDesktop.current();
        if (host != null) host.finish();
        return true;
    }

    public static int callShowInterstitial(String placement) {
        System.out.println("host: an advert would show here (" + placement + ")");
        return 0;
    }

    public static void callToMore() { System.out.println("host: more games"); }

    public static void callViewInMarket() { System.out.println("host: the store page"); }

    public static void callShare() { System.out.println("host: share"); }

    public static void callRank() { System.out.println("host: ranking"); }

    public static void callLaunchPurchaseFlow(String productId) {
        System.out.println("host: buying " + productId);
        Thread store = new Thread(() -> {
            try {
                Thread.sleep(500);
            } catch (InterruptedException e) {
                return;
            }
            paySucc(productId);
        }, "store");
        store.setDaemon(true);
        store.start();
    }

    public static void hideBanner() { System.out.println("host: banner hidden"); }

    public static void onPurchaseCredited(String productId) {
        System.out.println("host: " + productId + " credited; the purchase is consumed");
    }

    // ---- callbacks into the library (any thread) ----------------------------------
    public static native void signSucc();
    public static native void exitApp();
    public static native void paySucc(String productId);
    public static native void coinsReward(int amount);
    public static native void coinsRewardByTapjoy(int amount);
    public static native void coinsRewardFail();
}
