package org.shaadisaga;

import java.util.ArrayList;
import java.util.List;

// A desktop stand-in for the Android activity: the six static methods the bridge calls
// (recording each call) and the native callbacks the game exports.
public final class HostActivity {
    private static final List<String> calls = new ArrayList<>();

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    private static synchronized void record(String method) { calls.add(method); }

    public static void requestNewInterstitial() { record("requestNewInterstitial"); }
    public static void ShowFullScreenAd() { record("ShowFullScreenAd"); }
    public static void requestNewRewardedVideo() { record("requestNewRewardedVideo"); }
    public static void ShowRewardedVideo() { record("ShowRewardedVideo"); }
    public static void openShare() { record("openShare"); }
    public static void RateUs() { record("RateUs"); }

    public static native void callCheckFullScreenAdStatus();
    public static native void callCheckRewardedVideoAdStatus();
    public static native void callSetRewardedVideoClosed(boolean closed);
    public static native void callSetRewardedVideoCompleted(boolean completed);
    public static native void callScaleMyView(float ratio);
    public static native void callSetAppType(int type);
    public static native void callBackOnKeyBack();

    private HostActivity() {}
}
