package com.nusk.op;

import java.util.ArrayList;
import java.util.List;

/**
 * A bridge class of an older host that lacks some of the methods the library calls
 * (callOnBackPressed, callRank, hideBanner). The library must treat each of them as a
 * call that does nothing.
 */
public final class OpMain {
    public static final List<String> calls = new ArrayList<>();
    public static boolean approvePurchases = true;

    private OpMain() {}

    public static int callShowInterstitial(String placement) {
        calls.add("callShowInterstitial " + placement);
        return 1;
    }

    public static void callToMore() { calls.add("callToMore"); }

    public static void callViewInMarket() { calls.add("callViewInMarket"); }

    public static void callShare() { calls.add("callShare"); }

    public static void callLaunchPurchaseFlow(String productId) {
        calls.add("callLaunchPurchaseFlow " + productId);
        if (approvePurchases) paySucc(productId);
    }

    public static native void signSucc();
    public static native void exitApp();
    public static native void paySucc(String productId);
    public static native void coinsReward(int amount);
    public static native void coinsRewardByTapjoy(int amount);
    public static native void coinsRewardFail();
}
