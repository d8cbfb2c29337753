package com.frostfruit.desktopcheck;

import com.frostfruit.desktop.FrostDesktop;
import com.frostfruit.engine.FrostDebug;
import com.frostfruit.engine.FrostRenderer;
import com.jogamp.nativewindow.util.Point;
import com.jogamp.opengl.GL;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

import javax.imageio.ImageIO;

/**
 * Plays the desktop Java host as a player would, on a virtual display: the real window,
 * its GL context, the mouse and keys sent through the X server (xdotool). Checks the
 * first menu frame read back from GL against the headless screenshot of the same
 * screen, a tap on Play reaching the map, a swap on level 1 spending a move, pause and
 * resume, and Back on the map returning to the menu. Reads the game through FrostDebug
 * (the test build of the library) on the GL thread.
 *
 * Usage: DesktopCheck ASSET_ROOT DATA_DIR SCREENSHOT.png
 * Prints "desktop check passed" and exits 0, or each failure and exits 1.
 */
public final class DesktopCheck {
    private static final int W = 480, H = 800;
    private static int failures = 0;
    private static FrostDesktop host;

    private DesktopCheck() {}

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAIL: ") + what);
        if (!ok) failures++;
    }

    private static int probe(String what) {
        final int[] out = {0};
        host.onGlThread(() -> out[0] = FrostDebug.probe(what));
        return out[0];
    }

    private static boolean command(String what) {
        final boolean[] out = {false};
        host.onGlThread(() -> out[0] = FrostDebug.command(what));
        return out[0];
    }

    /** Waits up to `seconds` until the condition holds. */
    private static boolean waitFor(double seconds, java.util.function.BooleanSupplier condition) {
        final long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) {
            if (condition.getAsBoolean()) return true;
            sleep(50);
        }
        return condition.getAsBoolean();
    }

    private static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static void xdotool(String... args) {
        final String[] cmd = new String[args.length + 1];
        cmd[0] = "xdotool";
        System.arraycopy(args, 0, cmd, 1, args.length);
        try {
            final Process p = new ProcessBuilder(cmd).inheritIO().start();
            if (!p.waitFor(10, TimeUnit.SECONDS) || p.exitValue() != 0) check(false, "xdotool " + String.join(" ", args));
            sleep(30);  // the X server passes the event on
        } catch (IOException e) {
            check(false, "xdotool cannot run: " + e.getMessage());
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** A surface pixel on the screen (the window is not scaled here). */
    private static String[] at(int x, int y) {
        final Point origin = host.window().getLocationOnScreen(null);
        return new String[] {Integer.toString(origin.getX() + x), Integer.toString(origin.getY() + y)};
    }

    private static void tap(int x, int y) {
        final String[] p = at(x, y);
        xdotool("mousemove", p[0], p[1]);
        xdotool("mousedown", "1");
        sleep(60);
        xdotool("mouseup", "1");
    }

    private static void drag(int x0, int y0, int x1, int y1) {
        final String[] a = at(x0, y0), b = at((x0 + x1) / 2, (y0 + y1) / 2), c = at(x1, y1);
        xdotool("mousemove", a[0], a[1]);
        xdotool("mousedown", "1");
        sleep(60);
        xdotool("mousemove", b[0], b[1]);
        sleep(60);
        xdotool("mousemove", c[0], c[1]);
        sleep(60);
        xdotool("mouseup", "1");
    }

    /** The next frame as read back from GL (rows bottom first, RGBA). */
    private static ByteBuffer grab() throws InterruptedException {
        final ByteBuffer pixels = ByteBuffer.allocateDirect(W * H * 4);
        final CountDownLatch drawn = new CountDownLatch(1);
        host.setAfterFrame(d -> {
            if (drawn.getCount() == 0) return;
            final GL gl = d.getGL();
            gl.glPixelStorei(GL.GL_PACK_ALIGNMENT, 1);
            gl.glReadPixels(0, 0, W, H, GL.GL_RGBA, GL.GL_UNSIGNED_BYTE, pixels);
            drawn.countDown();
        });
        drawn.await(10, TimeUnit.SECONDS);
        host.setAfterFrame(null);
        return pixels;
    }

    /** Keeps a frame as PNG in FF_CHECK_PICTURES (when set), to look at. */
    private static void keep(String name) throws Exception {
        final String dir = System.getenv("FF_CHECK_PICTURES");
        if (dir == null || dir.isEmpty()) return;
        final ByteBuffer gl = grab();
        final BufferedImage img = new BufferedImage(W, H, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                final int i = ((H - 1 - y) * W + x) * 4;
                img.setRGB(x, y, ((gl.get(i) & 255) << 16) | ((gl.get(i + 1) & 255) << 8) | (gl.get(i + 2) & 255));
            }
        ImageIO.write(img, "png", new File(dir, name + ".png"));
    }

    /** Mean channel difference and the share of pixels off by more than 48 in a channel. */
    private static double[] compare(ByteBuffer gl, BufferedImage shot) {
        long sum = 0, far = 0;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                final int i = ((H - 1 - y) * W + x) * 4;  // GL rows come bottom first
                final int rgb = shot.getRGB(x, y);
                final int[] a = {gl.get(i) & 255, gl.get(i + 1) & 255, gl.get(i + 2) & 255};
                final int[] b = {(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255};
                int worst = 0;
                for (int k = 0; k < 3; k++) {
                    final int d = Math.abs(a[k] - b[k]);
                    sum += d;
                    worst = Math.max(worst, d);
                }
                if (worst > 48) far++;
            }
        }
        return new double[] {sum / (3.0 * W * H), far / (double) (W * H)};
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 3) {
            System.out.println("usage: DesktopCheck ASSET_ROOT DATA_DIR SCREENSHOT.png");
            System.exit(2);
        }
        FrostRenderer.load();
        FrostRenderer.nativeSetPaths(args[0], args[1]);
        host = new FrostDesktop(W, H, false);  // pause and resume come from the check, as an activity's would

        // ---- the first frame, read back from GL before it is shown ---------------------
        final ByteBuffer first = ByteBuffer.allocateDirect(W * H * 4);
        final CountDownLatch firstDrawn = new CountDownLatch(1);
        host.setAfterFrame(d -> {
            if (firstDrawn.getCount() == 0) return;
            final GL gl = d.getGL();
            gl.glPixelStorei(GL.GL_PACK_ALIGNMENT, 1);
            gl.glReadPixels(0, 0, W, H, GL.GL_RGBA, GL.GL_UNSIGNED_BYTE, first);
            firstDrawn.countDown();
        });
        host.start();
        check(firstDrawn.await(30, TimeUnit.SECONDS), "the window draws its first frame");
        host.setAfterFrame(null);
        final BufferedImage shot = ImageIO.read(new File(args[2]));
        if (shot == null || shot.getWidth() != W || shot.getHeight() != H) {
            check(false, "the headless screenshot " + args[2] + " is a " + W + "x" + H + " picture");
        } else {
            final double[] diff = compare(first, shot);
            check(diff[0] <= 4.0 && diff[1] <= 0.02, String.format(
                "the first menu frame from GL matches the headless screenshot (mean difference %.2f, %.2f%% of pixels far off)",
                diff[0], diff[1] * 100));
        }
        check(waitFor(10, () -> probe("menu") == 1), "the main menu is on the screen");
        sleep(300);
        System.out.println("draw calls a frame: menu " + probe("drawcalls") + " (" + probe("quads") + " quads)");

        // ---- a tap on Play (the middle of the menu) reaches the map ---------------------
        tap(W / 2, H / 2);
        check(waitFor(10, () -> probe("map") == 1), "a tap on Play reaches the level map");
        sleep(500);
        System.out.println("draw calls a frame: map " + probe("drawcalls") + " (" + probe("quads") + " quads)");
        keep("map");

        // ---- a swap on level 1 spends a move --------------------------------------------
        check(command("level 1"), "level 1 opens");
        check(waitFor(10, () -> probe("moves") > 0), "level 1 is on the screen");
        check(waitFor(10, () -> probe("tutorial") == 1), "level 1 shows its tutorial");
        sleep(500);
        for (int i = 0; i < 10 && probe("tutorial") == 1; i++) {
            tap(W / 2, H / 2);  // each tap shows the tutorial's next step
            sleep(700);
        }
        check(probe("tutorial") == 0, "the tutorial is tapped away");
        sleep(1500);
        final int moves = probe("moves");
        final int from = probe("swap-from"), to = probe("swap-to");
        check(from >= 0 && to >= 0, "the board has a swap that makes a line");
        System.out.println("draw calls a frame: level " + probe("drawcalls") + " (" + probe("quads") + " quads)");
        keep("level");
        System.out.println("swap from " + (from >> 16) + "," + (from & 0xffff) + " to " + (to >> 16) + "," + (to & 0xffff));
        if (from >= 0 && to >= 0) {
            drag(from >> 16, from & 0xffff, to >> 16, to & 0xffff);
            check(waitFor(5, () -> probe("moves") == moves - 1), "the swap spends a move (" + moves + " -> " + probe("moves") + ")");
        }

        // ---- pause and resume ------------------------------------------------------------
        host.onPause();
        check(waitFor(10, () -> probe("animating") == 0), "pause stops the game");
        final int pausedAt = probe("frames");
        sleep(300);
        check(probe("frames") == pausedAt, "no frame is stepped while paused");
        host.onResume();
        check(waitFor(10, () -> probe("animating") == 1 && probe("frames") > pausedAt), "resume starts it again");

        // ---- Back on the map returns to the menu ----------------------------------------
        check(command("leave-level"), "the level is left");
        check(waitFor(10, () -> probe("map") == 1), "the map is on the screen");
        sleep(500);
        final String[] p = at(W / 2, 20);
        xdotool("mousemove", p[0], p[1]);
        xdotool("key", "Escape");
        check(waitFor(10, () -> probe("menu") == 1), "Back on the map returns to the main menu");

        keep("menu-again");
        System.out.println(failures == 0 ? "desktop check passed" : failures + " desktop check(s) failed");
        host.close();
        System.exit(failures == 0 ? 0 : 1);
    }
}
