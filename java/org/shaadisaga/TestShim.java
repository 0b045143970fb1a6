package org.shaadisaga;

// Entry points of the test shim library: boot the game in this JVM, tick its main loop and
// read its state. The thread that calls boot() and tick() is the game's main thread.
public final class TestShim {
    public static native boolean boot(String storePath);
    public static native void tick(int frames);
    public static native boolean callBridge(String name);
    // Calls a method the host lacks; true when that was silent and left no exception.
    public static native boolean callMissing();
    public static native boolean completeAd();
    public static native boolean showRewardAd();
    public static native String storeValue(String key);
    public static native int hostCallbackCount(String name);
    public static native boolean ended();
    public static native int exitStatus();
    public static native String sceneName();
    public static native void shutdown();

    private TestShim() {}
}
