/*
 * Collects fixed strings and numbers as compile-time constants, with no code that runs. The
 * publisher identifiers come from macros that a build can set; the rest is fixed here. Since the
 * bridge keeps its own copies, changing a method or callback name means changing both places.
 */
#pragma once
// The vocabulary of the publisher's SDK: its Java class, the static methods
// the game calls and the callback names it answers with. The bridge spells
// the same values out where it uses them.
#ifndef MARKSMAN_TD_APPID
#define MARKSMAN_TD_APPID "00000000000000000000000000000000"
#endif
#ifndef MARKSMAN_TD_CHANNEL
// The #ifndef lets a -D flag win over this value. The flag must supply a quoted string literal,
// because the macro initialises a const char*.
#define MARKSMAN_TD_CHANNEL "desktop"
#endif
#ifndef MARKSMAN_AD_POSITION_ID
#define MARKSMAN_AD_POSITION_ID "00000000000000000000000000000000"
#endif

namespace Ketch {

// Holds only static constants, so no object is needed; the literals live as long as the program,
// and their pointers may be kept.
class Constants {
public:
    // Package and class are joined with dots, the form Java's Class.forName takes; JNI's FindClass
    // wants slashes instead.
    static constexpr const char* JAVA_CLASS = "com.orvik.ads.unity.PolyProxy";

    // Java method names are case-sensitive, and the compiler cannot check these strings against
    // the Java side.
    static constexpr const char* JAVA_FUNCTION_SHOW_BANNER = "showBannerAd";
    static constexpr const char* JAVA_FUNCTION_Close_BANNER = "closeBannerAd";
    static constexpr const char* JAVA_FUNCTION_Load_BANNER = "loadBannerAd";
    static constexpr const char* JAVA_FUNCTION_SHOW_INTERSTITIAL = "showInterstitialAd";
    static constexpr const char* JAVA_FUNCTION_SHOW_REWARD = "showRewardAd";
    static constexpr const char* JAVA_FUNCTION_SHOW_FULLREWARD = "fullRewardAd";
    // The three NATIVE names map to the SDK's template ads, and closing one is called remove
    // there, not close.
    static constexpr const char* JAVA_FUNCTION_LOAD_NATIVE = "loadTemplateAd";
    static constexpr const char* JAVA_FUNCTION_SHOW_NATIVE = "showTemplateAd";
    static constexpr const char* JAVA_FUNCTION_CLOSE_NATIVE = "removeTemplateAd";
    // Of the feed ad calls only this one is used; loading and closing stand among the uncalled
    // names below.
    static constexpr const char* JAVA_FUNCTION_SHOW_Feed = "showFeedAd";
    static constexpr const char* JAVA_FUNCTION_EXIT_GAME = "exitGame";

    // Banners, interstitials and full-screen ads do not all share callbacks: the last two have a
    // success, fail and complete name each, apart from the general ones here.
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_AD_FAILED = "onAdFailed";
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_AD_SUCCESS = "onAdSuccess";
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_AD_REWARD = "onReward";
    // The spelling "Intertstial" is part of the value; a callback name matches only letter for
    // letter, so tidying it on one side would lose the callback.
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_INTERTSTIAL_AD_SUCCESS = "onIntertstialSuccess";
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_INTERTSTIAL_AD_FAIL = "onIntertstialFail";
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_INTERTSTIAL_AD_COMPLETE = "onIntertstialComplete";
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_FULLSCREEN_AD_SUCCESS = "onFullScreenSuccess";
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_FULLSCREEN_AD_FAIL = "onFullScreenFail";
    static constexpr const char* JAVA_CALLBAK_FUNCTION_ON_FULLSCREEN_AD_COMPLETE = "onFullScreenComplete";

    // Names the game does not call.
    static constexpr const char* JAVA_FUNCTION_INIT_SDK = "initSDK";
    static constexpr const char* JAVA_FUNCTION_ON_JAVA_CALL_BACK = "OnJavaCallback";
    static constexpr const char* JAVA_FUNCTION_GAME_OBJECT = "";
    static constexpr const char* JAVA_FUNCTION_SHOW_MESSAGE = "showMessageAd";
    static constexpr const char* JAVA_FUNCTION_CLOSE_MESSAGE = "closeMessageAd";
    static constexpr const char* JAVA_FUNCTION_LOAD_Feed = "loadFeedAd";
    static constexpr const char* JAVA_FUNCTION_SHOW_FeedTouchMiss = "showFeedAdMiss";
    static constexpr const char* JAVA_FUNCTION_CLOSE_Feed = "closeFeedAd";
    static constexpr const char* JAVA_FUNCTION_LOGIN = "login";
    static constexpr const char* JAVA_FUNCTION_SHOW_NATIVEBANNER = "showNativeBannerAd";
    static constexpr const char* JAVA_FUNCTION_CLOSE_NATIVEBANNER = "removeNativeBannerAd";

    // The numbers are distinct and run from 0 to 5 without gaps.
    static constexpr int CALLBACK_OBJ_BANNER = 0;
    static constexpr int CALLBACK_OBJ_INTERSTITIAL = 1;
    static constexpr int CALLBACK_OBJ_REWARD = 2;
    static constexpr int CALLBACK_OBJ_SPLASH = 3;
    static constexpr int CALLBACK_OBJ_PERMISSION = 4;
    static constexpr int CALLBACK_OBJ_GAMECENTER = 5;

    // Publisher identifiers: build settings (-DMARKSMAN_TD_APPID=... and so on).
    static constexpr const char* TD_APPID = MARKSMAN_TD_APPID;
    static constexpr const char* TD_CHANNEL = MARKSMAN_TD_CHANNEL;
    // This and the seven names below share one macro, so a single build flag changes all eight
    // positions together. A position that needs its own identifier needs its own macro.
    static constexpr const char* BANNER_AD_POSTION = MARKSMAN_AD_POSITION_ID;
    static constexpr const char* INTERSTITIAL_AD_POSTION_SOUND = MARKSMAN_AD_POSITION_ID;
    static constexpr const char* INTERTSTIAL_AD_POSTION_HOME = MARKSMAN_AD_POSITION_ID;
    static constexpr const char* INTERTSTITAL_AD_POSTION_AGIAN = MARKSMAN_AD_POSITION_ID;
    static constexpr const char* FULL_AD_POSTION_PAUSE = MARKSMAN_AD_POSITION_ID;
    static constexpr const char* FULLVIDEOL_AD_POSTION_FAILED = MARKSMAN_AD_POSITION_ID;
    static constexpr const char* FULLVIDEO_AD_POSTION_SUCCESS = MARKSMAN_AD_POSITION_ID;
    static constexpr const char* REWARDS_AD_POSTION_NEXTLEVEL = MARKSMAN_AD_POSITION_ID;
};

}  // namespace Ketch
