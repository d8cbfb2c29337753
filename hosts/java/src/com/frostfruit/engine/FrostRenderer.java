package com.frostfruit.engine;

/**
 * The engine's entry points for a GL host. The host's render thread (its GL context
 * current) calls nativeInit each time the surface and its context are created and
 * nativeRender once a frame. Every other call may come from any thread: the library
 * queues it and runs it at the start of the next frame, in order.
 */
public final class FrostRenderer {
    private FrostRenderer() {}

    /** Loads the native library (once per process). */
    public static void load() { System.loadLibrary("frostfruit_jni"); }

    /** Before the first surface: the folder holding assets/ and content/, and the player's data folder ("" = kept in memory). */
    public static native void nativeSetPaths(String assetRoot, String dataDir);
    /** Render thread: a surface (and GL context) was created, of this size in pixels. */
    public static native void nativeInit(int width, int height);
    /** The surface changed size (pixels). */
    public static native void nativeOnSurfaceChanged(int width, int height);
    /** Render thread: one frame. */
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    /** Touches: a pointer id and its position in the surface's pixels (origin top-left). */
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    /** The Back key; true when the game takes it (as of the last frame), false to let the host handle it. */
    public static native boolean nativeKeyBack();
}
