// Calls from the game to the host activity's static Java methods (all "()V"). Each records
// its status keys first (flushed at once), then calls the host; a host without the method
// is silent. The work of a scene being left makes none of them.
#pragma once

class BridgeClass {
public:
    static void requestFullScreenAd();   // "requestNewInterstitial"
    static void showFullScreenAd();      // "ShowFullScreenAd"
    static void requestRewardedVideo();  // "requestNewRewardedVideo"
    static void showRewardedVideo();     // "ShowRewardedVideo"
    static void shareImage();            // "openShare"
    static void rateUs();                // "RateUs"
};
