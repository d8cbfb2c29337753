package com.frostfruit.desktop;

import com.frostfruit.engine.FrostRenderer;
import com.jogamp.nativewindow.WindowClosingProtocol;
import com.jogamp.newt.event.KeyAdapter;
import com.jogamp.newt.event.KeyEvent;
import com.jogamp.newt.event.MouseAdapter;
import com.jogamp.newt.event.MouseEvent;
import com.jogamp.newt.event.WindowAdapter;
import com.jogamp.newt.event.WindowEvent;
import com.jogamp.newt.opengl.GLWindow;
import com.jogamp.opengl.GLAutoDrawable;
import com.jogamp.opengl.GLCapabilities;
import com.jogamp.opengl.GLEventListener;
import com.jogamp.opengl.GLProfile;
import com.jogamp.opengl.util.FPSAnimator;

import java.util.function.Consumer;

/**
 * The desktop Java host: one window whose GL callbacks play the part of an Android
 * GLSurfaceView's renderer (init = onSurfaceCreated, reshape = onSurfaceChanged,
 * display = onDrawFrame), drawn by an animator thread at 60 frames a second. Mouse and
 * keys are queued to that GL thread, as an Android view queues its events with
 * queueEvent. Focus lost and gained stand for the activity's pause and resume (a
 * host check calls onPause and onResume itself instead).
 *
 * Usage: FrostDesktop ASSET_ROOT DATA_DIR [WIDTHxHEIGHT]
 */
public final class FrostDesktop implements GLEventListener {
    private static FrostDesktop current;

    private final GLWindow window;
    private final FPSAnimator animator;
    private volatile boolean paused = false;
    private boolean pauseDrawn = false;
    private volatile boolean finishing = false;
    private volatile Consumer<GLAutoDrawable> afterFrame;

    /** A window of this size; `pauseOnFocus`: focus lost and gained pause and resume the game. */
    public FrostDesktop(int width, int height, boolean pauseOnFocus) {
        // OpenGL ES 2.0, what a phone gives; Mesa provides it on the desktop too.
        window = GLWindow.create(new GLCapabilities(GLProfile.get(GLProfile.GLES2)));
        window.setTitle("Frostfruit");
        window.setSize(width, height);
        window.setAutoSwapBufferMode(false);
        // Closing the window closes the game first (exitApp in the next frame), then the window.
        window.setDefaultCloseOperation(WindowClosingProtocol.WindowClosingMode.DO_NOTHING_ON_CLOSE);
        window.addGLEventListener(this);
        window.addMouseListener(new Touches());
        window.addKeyListener(new KeyAdapter() {
            @Override
            public void keyPressed(KeyEvent e) {
                if (e.isAutoRepeat()) return;
                final short key = e.getKeyCode();
                if (key != KeyEvent.VK_ESCAPE && key != KeyEvent.VK_BACK_SPACE) return;
                queue(() -> {
                    if (!FrostRenderer.nativeKeyBack()) finish();
                });
            }
        });
        window.addWindowListener(new WindowAdapter() {
            @Override
            public void windowGainedFocus(WindowEvent e) {
                if (pauseOnFocus) onResume();
            }

            @Override
            public void windowLostFocus(WindowEvent e) {
                if (pauseOnFocus) onPause();
            }

            @Override
            public void windowDestroyNotify(WindowEvent e) { finish(); }
        });
        animator = new FPSAnimator(window, 60, true);
        current = this;
    }

    /** The running host (the bridge class closes it when the game asks). */
    public static FrostDesktop current() { return current; }

    public void start() {
        window.setVisible(true);
        animator.start();
    }

    /** Stops drawing and closes the window (the process goes on). */
    public void close() {
        animator.stop();
        window.destroy();
    }

    /** The activity pauses: the next frame tells the game, later frames draw nothing. */
    public void onPause() {
        if (paused) return;
        System.out.println("host: paused");
        paused = true;
        FrostRenderer.nativeOnPause();
    }

    public void onResume() {
        if (!paused) return;
        System.out.println("host: resumed");
        FrostRenderer.nativeOnResume();
        paused = false;
    }

    /** Closes the game (its purchases are committed first) and then the window. */
    public void finish() {
        if (finishing) return;
        finishing = true;
        com.nusk.op.OpMain.exitApp();
    }

    /** Runs on the GL thread at the next frame, as Android's queueEvent. */
    public void queue(Runnable r) {
        window.invoke(false, d -> {
            r.run();
            return true;
        });
    }

    /** Runs on the GL thread and waits for it (the host check reads the game there). */
    public void onGlThread(Runnable r) {
        window.invoke(true, d -> {
            r.run();
            return true;
        });
    }

    /** Called on the GL thread after each drawn frame, before it is shown (the host check reads pixels). */
    public void setAfterFrame(Consumer<GLAutoDrawable> hook) { afterFrame = hook; }

    public GLWindow window() { return window; }

    // ---- the renderer's callbacks, on the GL thread ------------------------------------
    @Override
    public void init(GLAutoDrawable d) {
        FrostRenderer.nativeInit(d.getSurfaceWidth(), d.getSurfaceHeight());
    }

    @Override
    public void reshape(GLAutoDrawable d, int x, int y, int width, int height) {
        FrostRenderer.nativeOnSurfaceChanged(width, height);
    }

    @Override
    public void display(GLAutoDrawable d) {
        if (paused && pauseDrawn) return;  // in the background: nothing is drawn or shown
        final boolean closing = finishing;  // exitApp, queued before this frame, runs in it
        FrostRenderer.nativeRender();
        pauseDrawn = paused;
        final Consumer<GLAutoDrawable> hook = afterFrame;
        if (hook != null) hook.accept(d);
        d.swapBuffers();
        if (closing) {
            // The frame ran exitApp; close the window from outside the GL thread.
            new Thread(() -> {
                close();
                System.exit(0);
            }, "close").start();
        }
    }

    @Override
    public void dispose(GLAutoDrawable d) {}

    /** The left button is pointer 0; positions go over in the surface's pixels. */
    private final class Touches extends MouseAdapter {
        private boolean down = false;

        private float px(int x) { return x * (float) window.getSurfaceWidth() / Math.max(1, window.getWidth()); }

        private float py(int y) { return y * (float) window.getSurfaceHeight() / Math.max(1, window.getHeight()); }

        @Override
        public void mousePressed(MouseEvent e) {
            if (e.getButton() != MouseEvent.BUTTON1) return;
            down = true;
            final float x = px(e.getX()), y = py(e.getY());
            queue(() -> FrostRenderer.nativeTouchesBegin(0, x, y));
        }

        @Override
        public void mouseDragged(MouseEvent e) {
            if (!down) return;
            final float x = px(e.getX()), y = py(e.getY());
            queue(() -> FrostRenderer.nativeTouchesMove(0, x, y));
        }

        @Override
        public void mouseReleased(MouseEvent e) {
            if (e.getButton() != MouseEvent.BUTTON1 || !down) return;
            down = false;
            final float x = px(e.getX()), y = py(e.getY());
            queue(() -> FrostRenderer.nativeTouchesEnd(0, x, y));
        }
    }

    public static void main(String[] args) {
        if (args.length < 2) {
            System.out.println("usage: FrostDesktop ASSET_ROOT DATA_DIR [WIDTHxHEIGHT]");
            System.exit(2);
        }
        int width = 480, height = 800;
        if (args.length > 2 && args[2].matches("\\d+x\\d+")) {
            width = Integer.parseInt(args[2].split("x")[0]);
            height = Integer.parseInt(args[2].split("x")[1]);
        }
        FrostRenderer.load();
        FrostRenderer.nativeSetPaths(args[0], args[1]);
        new FrostDesktop(width, height, true).start();
    }
}
