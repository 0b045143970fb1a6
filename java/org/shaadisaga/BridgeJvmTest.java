package org.shaadisaga;

import java.util.List;

// Loads the native library into a real JVM and checks the bridge both ways.
// Arguments: native library path, test shim library path, store file path.
public final class BridgeJvmTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAIL: " + what);
        } else {
            System.out.println("ok: " + what);
        }
    }

    private static void checkEq(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + " (expected " + expected + ", got " + actual + ")");
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);

        // A fresh install: no store from an earlier run.
        java.nio.file.Files.deleteIfExists(java.nio.file.Path.of(args[2]));
        java.nio.file.Files.deleteIfExists(java.nio.file.Path.of(args[2] + ".old"));
        check(TestShim.boot(args[2]), "the game launches");
        checkEq("<absent>", TestShim.storeValue("AdScaleRatio"), "a fresh store has no AdScaleRatio");
        checkEq(List.of("requestNewInterstitial", "requestNewRewardedVideo"), HostActivity.takeCalls(),
                "launch preloads both advertisements through Java");
        checkEq("Loading_Screen", TestShim.sceneName(), "the first scene");

        String[][] calls = {
            {"requestFullScreenAd", "requestNewInterstitial"},
            {"showFullScreenAd", "ShowFullScreenAd"},
            {"requestRewardedVideo", "requestNewRewardedVideo"},
            {"showRewardedVideo", "ShowRewardedVideo"},
            {"shareImage", "openShare"},
            {"rateUs", "RateUs"},
        };
        for (String[] c : calls) {
            check(TestShim.callBridge(c[0]), "bridge call " + c[0] + " exists");
            checkEq(List.of(c[1]), HostActivity.takeCalls(), c[0] + " reaches " + c[1]);
        }
        check(TestShim.showRewardAd(), "showRewardedVideo sets Show_Reward_Ad");
        checkEq("false", TestShim.storeValue("isVideoClosed"), "showRewardedVideo clears isVideoClosed");

        check(TestShim.callMissing(), "a missing method is silent and leaves no pending exception");
        checkEq(List.of(), HostActivity.takeCalls(), "a missing method calls nothing");

        Object[][] callbacks = {
            {"callCheckFullScreenAdStatus", "FullScreenAdStatus", "true"},
            {"callCheckRewardedVideoAdStatus", "RewardedVideoAdStatus", "true"},
            {"callSetRewardedVideoClosed(false)", "isVideoClosed", "false"},
            {"callSetRewardedVideoClosed(true)", "isVideoClosed", "true"},
            {"callScaleMyView(1.5)", "AdScaleRatio", "1.5"},
            {"callSetAppType(3)", "AdScaleRatio", "1.5"},
        };
        for (Object[] c : callbacks) {
            String name = (String) c[0];
            String key = (String) c[1];
            String before = TestShim.storeValue(key);
            switch (name) {
                case "callCheckFullScreenAdStatus": HostActivity.callCheckFullScreenAdStatus(); break;
                case "callCheckRewardedVideoAdStatus": HostActivity.callCheckRewardedVideoAdStatus(); break;
                case "callSetRewardedVideoClosed(false)": HostActivity.callSetRewardedVideoClosed(false); break;
                case "callSetRewardedVideoClosed(true)": HostActivity.callSetRewardedVideoClosed(true); break;
                case "callScaleMyView(1.5)": HostActivity.callScaleMyView(1.5f); break;
                case "callSetAppType(3)": HostActivity.callSetAppType(3); break;
                default: throw new IllegalStateException(name);
            }
            checkEq(before, TestShim.storeValue(key), name + " waits for the main thread");
            if (!name.startsWith("callSetAppType") && !name.endsWith("(false)"))
                check(!before.equals(c[2]), name + " changes " + key);
            TestShim.tick(1);
            checkEq(c[2], TestShim.storeValue(key), name + " sets " + key);
        }
        checkEq(1, TestShim.hostCallbackCount("callSetAppType"), "callSetAppType arrives and is ignored");

        check(!TestShim.completeAd(), "Complete_Ad starts false");
        Thread host = new Thread(() -> HostActivity.callSetRewardedVideoCompleted(true), "ad-network");
        host.start();
        host.join();
        check(TestShim.completeAd(), "a completion from a Java thread sets Complete_Ad at once");
        checkEq("false", TestShim.storeValue("isVideoCompleted"), "its store write waits for the main thread");
        TestShim.tick(1);
        checkEq("true", TestShim.storeValue("isVideoCompleted"), "the main thread writes isVideoCompleted");

        HostActivity.callBackOnKeyBack();
        check(!TestShim.ended(), "back from the host is handed to the main thread");
        TestShim.tick(1);
        check(TestShim.ended(), "back from the host ends the game");
        checkEq(0, TestShim.exitStatus(), "with status 0");

        TestShim.shutdown();
        System.out.println(failures == 0 ? "all JVM bridge checks passed" : failures + " JVM bridge checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private BridgeJvmTest() {}
}
