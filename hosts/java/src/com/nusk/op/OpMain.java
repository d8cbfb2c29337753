package com.nusk.op;

import java.util.ArrayList;
import java.util.List;

/**
 * The host's bridge class. The native library calls its static methods (store, adverts,
 * sharing, ranking, the market page, the Back press) and the host calls the library's
 * callbacks through its native methods. This host keeps a list of every call it gets;
 * its store approves a purchase by reporting the success at once.
 */
public final class OpMain {
    /** Every call the library made, as "name" or "name argument". */
    public static final List<String> calls = new ArrayList<>();
    /** Whether the store approves the purchases it is asked for. */
    public static boolean approvePurchases = true;

    private OpMain() {}

    public static boolean callOnBackPressed() {
        calls.add("callOnBackPressed");
        return true;
    }

    public static int callShowInterstitial(String placement) {
        calls.add("callShowInterstitial " + placement);
        return 1;
    }

    public static void callToMore() { calls.add("callToMore"); }

    public static void callViewInMarket() { calls.add("callViewInMarket"); }

    public static void callShare() { calls.add("callShare"); }

    public static void callRank() { calls.add("callRank"); }

    public static void callLaunchPurchaseFlow(String productId) {
        calls.add("callLaunchPurchaseFlow " + productId);
        if (approvePurchases) paySucc(productId);
        else payFail(productId);
    }

    public static void hideBanner() { calls.add("hideBanner"); }

    /** The coins of a purchase are committed: a real host consumes the purchase now. */
    public static void onPurchaseCredited(String productId) {
        credited++;
        if (recordCredits) calls.add("onPurchaseCredited " + productId);
    }

    /** How many purchases the library said were credited. */
    public static volatile int credited = 0;
    /** Whether each credit is also kept in calls (off for floods). */
    public static boolean recordCredits = true;

    // ---- callbacks into the library ------------------------------------------------
    public static native void signSucc();
    public static native void exitApp();
    public static native void paySucc(String productId);

    /** A purchase that did not go through: nothing is credited, the coin shop says so. */
    public static native void payFail(String productId);
    public static native void coinsReward(int amount);
    public static native void coinsRewardByTapjoy(int amount);
    public static native void coinsRewardFail();
}
