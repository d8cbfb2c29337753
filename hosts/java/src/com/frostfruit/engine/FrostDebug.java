package com.frostfruit.engine;

/**
 * The host check's window into the library: read a number of the game, or act as a
 * player or the host would (open a level, leave it, make one of the library's calls
 * into the host). Never used by a shipping host.
 */
public final class FrostDebug {
    private FrostDebug() {}

    /** "gold", "moves" (-1 outside a level), "apps", "shared-app", "surfaces", "foreground", "back", "ended", "frames", "map". */
    public static native int probe(String what);
    /** "level N", "leave-level" (to the map), "call NAME [ARG]", "repeat N COMMAND"; false when not understood. */
    public static native boolean command(String what);
}
