package com.frostfruit.engine;

/**
 * The engine's renderer entry points. A GL host calls nativeInit each time its surface
 * is created, nativeRender once a frame, and the pause and resume calls from its
 * activity; all on its GL thread.
 */
public final class FrostRenderer {
    private FrostRenderer() {}

    /** Loads the native library (once per process). */
    public static void load() { System.loadLibrary("frostfruit_jni"); }

    /** The folder holding assets/ and content/, and the player's data folder ("" = kept in memory). */
    public static native void nativeSetPaths(String assetRoot, String dataDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
