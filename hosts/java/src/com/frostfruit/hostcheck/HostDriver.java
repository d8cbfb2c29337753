package com.frostfruit.hostcheck;

import com.frostfruit.engine.FrostDebug;
import com.frostfruit.engine.FrostRenderer;
import com.nusk.op.OpMain;

import java.util.List;

/**
 * Loads the native library into this JVM the way a host app does and checks both
 * directions of the bridge: the surface created twice (the second time must not make a
 * second application), frames stepped, every callback called, and every call the
 * library makes into the host seen here. "full" runs against the complete host classes;
 * "partial" against a bridge class that lacks some methods and no analytics class.
 *
 * "end-1" and "end-2" are two processes on one data folder: the first reports
 * purchases and ends at once (one from a shutdown hook, while the process ends); the
 * second must find their coins. "no-paths" starts without nativeSetPaths.
 *
 * Usage: HostDriver full|partial|end-1|end-2|no-paths ASSET_ROOT [DATA_DIR]
 * Prints "host check passed" and exits 0, or prints each failure and exits 1.
 */
public final class HostDriver {
    private static int failures = 0;

    private HostDriver() {}

    private static void check(boolean ok, String what) {
        if (ok) {
            System.out.println("ok: " + what);
        } else {
            failures++;
            System.out.println("FAIL: " + what);
        }
    }

    private static void step(int frames) {
        for (int i = 0; i < frames; i++) FrostRenderer.nativeRender();
    }

    private static int gold() { return FrostDebug.probe("gold"); }

    /** Steps until the coins reach `want`; the frames it took, or -1 after `max`. */
    private static int framesUntilGold(int want, int max) {
        for (int i = 0; i <= max; i++) {
            if (gold() == want) return i;
            step(1);
        }
        return -1;
    }

    /** The analytics events, read by name so the partial host can run without the class. */
    @SuppressWarnings("unchecked")
    private static List<String> events() {
        try {
            return (List<String>) Class.forName("com.common.utils.UmengEvent").getField("events").get(null);
        } catch (ReflectiveOperationException e) {
            return null;
        }
    }

    private static void finish(String mode) {
        if (failures == 0) {
            System.out.println("host check passed (" + mode + ")");
            System.exit(0);
        }
        System.out.println(failures + " host check(s) failed");
        System.exit(1);
    }

    public static void main(String[] args) {
        final List<String> modes = List.of("full", "partial", "end-1", "end-2", "no-paths");
        if (args.length < 2 || !modes.contains(args[0])) {
            System.out.println("usage: HostDriver full|partial|end-1|end-2|no-paths ASSET_ROOT [DATA_DIR]");
            System.exit(2);
        }
        final String mode = args[0];
        final boolean full = mode.equals("full");
        final String dataDir = args.length > 2 ? args[2] : "";
        FrostRenderer.load();
        if (mode.equals("end-1") || mode.equals("end-2")) {
            processEnd(mode, args[1], dataDir);
            return;
        }
        if (mode.equals("no-paths")) {
            FrostRenderer.nativeInit(480, 800);
            step(3);
            check(FrostDebug.probe("frames") == 3, "without its paths the game still steps frames");
            finish(mode);
            return;
        }

        // ---- a purchase before the game has started is kept ---------------------
        // Before the paths too: the library holds it in memory until it has a folder.
        OpMain.paySucc("com.dorvel.coins5");
        FrostRenderer.nativeSetPaths(args[1], dataDir);
        OpMain.paySucc("com.dorvel.coins5");

        // ---- first surface: the application is made and launched ------------------
        FrostRenderer.nativeInit(480, 800);
        check(FrostDebug.probe("apps") == 1, "the first surface makes one application");
        check(FrostDebug.probe("shared-app") == 1, "it is the engine's shared application");
        final int startGold = gold();
        check(FrostDebug.probe("journal") == 2, "both early purchases are in the journal");
        int taken = framesUntilGold(startGold + 4000, 12);
        check(taken > 0, "the two purchases made before the start are credited once it runs (took " + taken + ")");
        step(12);
        check(gold() == startGold + 4000, "and each only once");
        check(FrostDebug.probe("journal") == 0, "the journal holds nothing once they are committed");
        if (full) check(OpMain.calls.stream().filter(c -> c.equals("onPurchaseCredited com.dorvel.coins5")).count() == 2,
                        "the host is told of each credited purchase");
        OpMain.calls.clear();
        step(5);
        check(FrostDebug.probe("frames") >= 5, "frames are stepped");
        if (full) check(events().contains("game_start/game_start/1"), "launch reports game_start to the analytics class");
        else check(events() == null, "the partial host has no analytics class (its events go nowhere)");

        // ---- the GL context is lost and the surface made again ---------------------
        FrostRenderer.nativeInit(480, 800);
        check(FrostDebug.probe("apps") == 1, "a second surface makes no second application");
        check(FrostDebug.probe("shared-app") == 1, "the engine's shared application is still the first one");
        check(FrostDebug.probe("surfaces") == 2, "both surfaces reached the library");
        check(FrostDebug.probe("foreground") == 1, "the second surface posts event_come_to_foreground once");
        step(3);

        // ---- a purchase reported by the host is credited a few frames later --------
        int before = gold();
        OpMain.paySucc("com.dorvel.coins5");
        check(gold() == before, "the purchase is not credited inside the callback");
        boolean toldEarly = false;
        int frames = -1;
        for (int i = 1; i <= 12 && frames < 0; i++) {
            if (full && OpMain.calls.contains("onPurchaseCredited com.dorvel.coins5") && gold() == before) toldEarly = true;
            step(1);
            if (gold() == before + 2000) frames = i;
        }
        check(frames > 0 && frames <= 12, "paySucc credits 2000 coins within 12 frames (took " + frames + ")");
        if (full) {
            check(!toldEarly && OpMain.calls.contains("onPurchaseCredited com.dorvel.coins5"),
                  "the host is told once the coins are committed, not before");
        }
        if (full) check(events().contains("iap_prop_5/com.dorvel.coins5/8"), "the pack's analytics event reached the host");
        check(!OpMain.calls.contains("hideBanner"), "the 2000-coin pack keeps the banner");

        // ---- the store flow: the library asks, the host's store answers ------------
        before = gold();
        check(FrostDebug.command("call callLaunchPurchaseFlow com.dorvel.coins4"), "the library starts a purchase");
        check(OpMain.calls.contains("callLaunchPurchaseFlow com.dorvel.coins4"), "callLaunchPurchaseFlow reached the host with its id");
        frames = framesUntilGold(before + 10800, 12);
        check(frames > 0, "the store's answer credits 10800 coins (took " + frames + ")");
        if (full) check(OpMain.calls.contains("hideBanner"), "an ad-free pack hides the banner through the host");

        // ---- two purchases reported in one frame, and an unknown id ----------------
        before = gold();
        OpMain.paySucc("com.dorvel.coins5");
        OpMain.paySucc("com.dorvel.coins5");
        check(framesUntilGold(before + 4000, 12) > 0, "two purchases in one frame are both credited");
        step(12);
        check(gold() == before + 4000, "and each only once");
        before = gold();
        OpMain.paySucc("com.dorvel.nothing");
        OpMain.paySucc(null);
        step(12);
        check(gold() == before, "an unknown or missing product id credits nothing");

        // ---- rewards: three moves in a level, nothing elsewhere --------------------
        check(FrostDebug.command("level 1"), "a level opens");
        step(3);
        final int moves = FrostDebug.probe("moves");
        check(moves > 0, "the level has moves (" + moves + ")");
        OpMain.coinsReward(25);
        check(FrostDebug.probe("moves") == moves, "a reward waits for the next frame");
        step(1);
        check(FrostDebug.probe("moves") == moves + 3, "coinsReward adds three moves in a level");
        OpMain.coinsRewardByTapjoy(0);
        step(1);
        check(FrostDebug.probe("moves") == moves + 6, "coinsRewardByTapjoy adds three more");
        OpMain.coinsRewardFail();
        OpMain.signSucc();
        step(2);
        check(FrostDebug.probe("moves") == moves + 6, "coinsRewardFail and signSucc change nothing");
        check(FrostDebug.command("leave-level"), "the level is left for the map");
        step(3);
        check(FrostDebug.probe("map") == 1 && FrostDebug.probe("moves") == -1, "the level map is on the screen");
        before = gold();
        OpMain.coinsReward(25);
        OpMain.coinsRewardByTapjoy(25);
        step(3);
        check(gold() == before && FrostDebug.probe("moves") == -1 && FrostDebug.probe("map") == 1,
              "a reward on the map changes nothing");

        // ---- every call into the host ----------------------------------------------
        String[][] calls = {
            {"callPause", "callShowInterstitial pause"}, {"callWin", "callShowInterstitial win"},
            {"callFail", "callShowInterstitial fail"}, {"callToMore", "callToMore"},
            {"callToMarket", "callViewInMarket"}, {"callShare", "callShare"},
            {"callRank", full ? "callRank" : null}, {"hiddenBanner", full ? "hideBanner" : null},
        };
        for (String[] c : calls) {
            OpMain.calls.clear();
            check(FrostDebug.command("call " + c[0]), "the library makes " + c[0]);
            if (c[1] != null) check(OpMain.calls.size() == 1 && OpMain.calls.get(0).equals(c[1]), c[0] + " reached the host as " + c[1]);
            else check(OpMain.calls.isEmpty(), c[0] + " is missing from this host and does nothing");
        }
        OpMain.calls.clear();
        check(FrostDebug.probe("back") == (full ? 1 : 0), full ? "the Back press returns the host's answer" : "a missing callOnBackPressed answers false");
        if (full) {
            check(FrostDebug.command("call onEvent host_check_event"), "the library reports an event");
            check(events().contains("host_check_event/host_check/7"), "onEvent reached the analytics class");
            // Many calls in one native frame: each call's strings must be released (the JVM's
            // checker warns when a frame's local references pile up).
            final int eventsBefore = events().size();
            check(FrostDebug.command("repeat 200 call onEvent many_in_one_frame"), "200 events in one native call");
            check(events().size() == eventsBefore + 200, "all 200 reached the analytics class");
            OpMain.calls.clear();
            check(FrostDebug.command("repeat 100 call callLaunchPurchaseFlow com.dorvel.nothing"), "100 purchase flows in one native call");
            check(OpMain.calls.size() == 100, "all 100 reached the host");
        } else {
            check(FrostDebug.command("call onEvent host_check_event"), "an event with no analytics class does nothing");
        }

        // ---- 20,000 purchases from another thread while frames are drawn -----------
        flood(full);

        // ---- pause, resume, and the host closing the game ---------------------------
        FrostRenderer.nativeOnPause();
        step(1);
        check(FrostDebug.probe("animating") == 0, "pause stops the game's animation");
        FrostRenderer.nativeOnResume();
        step(2);
        check(FrostDebug.probe("animating") == 1 && FrostDebug.probe("ended") == 0, "the game runs after pause and resume");
        before = gold();
        if (full) OpMain.calls.clear();
        OpMain.paySucc("com.dorvel.coins4");
        OpMain.exitApp();
        check(FrostDebug.probe("ended") == 1, "exitApp ends the game");
        check(gold() == before + 10800, "a purchase just before exitApp is credited when exitApp returns");
        check(FrostDebug.probe("journal") == 0, "and committed");
        if (full) check(OpMain.calls.contains("onPurchaseCredited com.dorvel.coins4"), "and the host is told");
        step(2);

        // ---- the host starts the game again in the same process -----------------------
        OpMain.paySucc("com.dorvel.coins5");  // while it is closed: kept until it runs
        step(2);
        FrostRenderer.nativeInit(480, 800);
        check(FrostDebug.probe("ended") == 0 && FrostDebug.probe("launches") == 2, "a second start brings the game up again");
        check(FrostDebug.probe("apps") == 1, "with the same application");
        int menuFrames = -1;
        for (int i = 0; i < 60 && menuFrames < 0; i++) {
            step(1);
            if (FrostDebug.probe("menu") == 1) menuFrames = i;
        }
        check(menuFrames >= 0, "the main menu is on the screen again");
        check(framesUntilGold(before + 12800, 12) >= 0, "the purchase made while it was closed is credited");
        finish(mode);
    }

    /** OpMain's count of credited purchases (the partial host has none: -1), read by name. */
    private static int credited() {
        try {
            return OpMain.class.getField("credited").getInt(null);
        } catch (ReflectiveOperationException e) {
            return -1;
        }
    }

    private static void recordCredits(boolean on) {
        try {
            OpMain.class.getField("recordCredits").setBoolean(null, on);
        } catch (ReflectiveOperationException e) {
            // the partial host keeps no list of credits
        }
    }

    /** A store thread reports 20,000 purchases while this thread draws frames. */
    private static void flood(boolean full) {
        final int count = 20000;
        final int before = gold();
        final int creditedBefore = credited();
        recordCredits(false);
        Thread store = new Thread(() -> {
            for (int i = 0; i < count; i++) OpMain.paySucc("com.dorvel.coins5");
        }, "store");
        store.start();
        int frames = 0;
        while (store.isAlive() && frames < 100000) {
            step(1);
            frames++;
        }
        try {
            store.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        final int want = before + count * 2000;
        final int more = framesUntilGold(want, 600);
        check(more >= 0, count + " purchases from another thread are all credited (" + frames + " frames while they came, "
              + more + " after)");
        step(12);
        check(gold() == want, "each exactly once");
        check(FrostDebug.probe("journal") == 0, "the journal is empty afterwards");
        if (full) {
            check(credited() - creditedBefore == count, "the host is told of each (" + (credited() - creditedBefore) + ")");
            recordCredits(true);
        }
    }

    /** Two processes on one data folder: purchases reported as the first ends reach the second. */
    private static void processEnd(String mode, String assetRoot, String dataDir) {
        final java.nio.file.Path expected = java.nio.file.Paths.get(dataDir, "expected-gold.txt");
        FrostRenderer.nativeSetPaths(assetRoot, dataDir);
        FrostRenderer.nativeInit(480, 800);
        step(3);
        if (mode.equals("end-1")) {
            final int want = gold() + 22000 + 46000;
            try {
                java.nio.file.Files.writeString(expected, Integer.toString(want));
            } catch (java.io.IOException e) {
                check(false, "cannot write " + expected);
            }
            // One while the process ends: the JVM runs its shutdown hooks after exit().
            Runtime.getRuntime().addShutdownHook(new Thread(() -> OpMain.paySucc("com.dorvel.coins2")));
            OpMain.paySucc("com.dorvel.coins3");
            System.out.println("host check passed (end-1: reported and ended without a frame)");
            System.exit(0);
        }
        int want = -1;
        try {
            want = Integer.parseInt(java.nio.file.Files.readString(expected).trim());
        } catch (java.io.IOException | NumberFormatException e) {
            check(false, "the first process left " + expected);
        }
        final int frames = framesUntilGold(want, 30);
        check(frames >= 0, "the next process credits the purchases of the one that ended (coins " + gold() + ", want " + want + ")");
        step(12);
        check(gold() == want && FrostDebug.probe("journal") == 0, "once each, and the journal is empty");
        finish(mode);
    }
}
