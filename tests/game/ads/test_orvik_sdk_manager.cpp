// The SDK bridge: stored counters, pauses, the rotation, miss-touch, and
// every callback the SDK sends.
#include "AdsFixture.h"
#include "engine/core/Input.h"
#include "engine/platform/PlayerPrefs.h"

using namespace eng;

namespace {

class BridgeTest : public test::AdsTest {
protected:
    // Delivers one SDK message through the Java bridge, as the phone would.
    void sdkSays(const std::string& function, const std::string& payload = "") {
        // The message is addressed by object name, so the bridge must sit on an object called
        // OrvikSDKManager, as makeBridge arranges. Sending only queues it; the frame after it
        // delivers it, so its effects are visible when sdkSays returns.
        JavaBridge::sendMessage("OrvikSDKManager", "AndroidCallUnity", callback(function, payload));
        frames(1);
    }
};

TEST_F(BridgeTest, CreationStoresTheFirstStartOnceAndLogsTheCounters) {
    // Stored before the bridge exists, because it reads its counters on creation.
    PlayerPrefs::setInt("VRKN_INTERSTITIAL_TIMES", 4);
    PlayerPrefs::setInt("VRKN_REWARDVIDEO_TIMES", 9);
    OrvikSDKManager* b = makeBridge();
    int first = b->_first_login_timestame;
    // Both values are in seconds; the margin allows for the clock moving on between the two
    // readings.
    EXPECT_NEAR(first, OrvikSDKManager::GetTimeStamp(), 5);
    EXPECT_EQ(PlayerPrefs::getInt("VRKN_FIRSTLOGIN_TIMESTAMP"), first);
    EXPECT_EQ(b->_watch_interstitial_times, 4);
    EXPECT_EQ(b->_watch_rewardvideo_times, 9);
    EXPECT_TRUE(Debug::contains("VRKN_FIRSTLOGIN_TIMESTAMP:" + std::to_string(first)));
    EXPECT_TRUE(Debug::contains("VRKN_INTERSTITIAL_TIMES:4"));
    EXPECT_TRUE(Debug::contains("VRKN_REWARDVIDEO_TIMES:9"));
    EXPECT_EQ(OrvikSDKManager::Instance(), b);

    // A later run keeps the first start.
    World::get().reset();
    // A value far from the present, so a bridge that stored the current time again would be
    // caught.
    PlayerPrefs::setInt("VRKN_FIRSTLOGIN_TIMESTAMP", 1000);
    EXPECT_EQ(makeBridge()->_first_login_timestame, 1000);
}

TEST_F(BridgeTest, ASecondBridgeRemovesItselfAndTheFirstStays) {
    OrvikSDKManager* first = makeBridge();
    GameObject* other = createObject("OrvikSDKManager (copy)");
    other->addComponent<OrvikSDKManager>();
    // The surplus object is removed by the end of a frame, not inside addComponent.
    frames(1);
    EXPECT_EQ(OrvikSDKManager::Instance(), first);
    EXPECT_EQ(GameObject::find("OrvikSDKManager (copy)"), nullptr);
}

TEST_F(BridgeTest, RewardRequestsWithin2SecondsAreIgnoredEvenWhenTheFirstNeverReachedTheSdk) {
    // Without the class the request cannot reach the SDK, and the player sees a toast instead. The
    // toasts therefore count the requests that were let through.
    removeJavaClass();
    OrvikSDKManager* b = readyBridge();
    int paid = 0;
    b->ShowReward("", [&] { ++paid; }, nullptr);
    EXPECT_EQ(Platform::toasts(), std::vector<std::string>{"暂无广告！"});
    seconds(1);
    b->ShowReward("", [&] { ++paid; }, nullptr);
    EXPECT_EQ(Platform::toasts().size(), 1u);
    // Now 2.1 seconds after the first request but only 1.1 after the ignored one. It passes, so
    // ignored requests do not restart the pause.
    seconds(1.1f);
    b->ShowReward("", [&] { ++paid; }, nullptr);
    EXPECT_EQ(Platform::toasts().size(), 2u);
    EXPECT_EQ(paid, 0);
}

TEST_F(BridgeTest, InterstitialsKeepTheirPause) {
    OrvikSDKManager* b = readyBridge([](AdsTime& t) { t.ivTime = 20; });
    b->ShowInterstitial("a");
    EXPECT_EQ(sdk().callCount("showInterstitialAd"), 1u);
    EXPECT_TRUE(Debug::contains("插屏:a"));
    seconds(10);
    b->ShowInterstitial("b");
    EXPECT_EQ(sdk().callCount("showInterstitialAd"), 1u);
    EXPECT_TRUE(Debug::contains("插屏:b"));  // logged even when not shown
    // 25 seconds after "a" and 15 after "b". With a pause of 20 it is shown only because the
    // refused "b" did not restart the pause.
    seconds(15);
    b->ShowInterstitial("c");
    EXPECT_EQ(sdk().callCount("showInterstitialAd"), 2u);

    b->adsTime->ivTag = false;
    // Longer than the pause, so only the switched-off ivTag can hold "d" back.
    seconds(25);
    b->ShowInterstitial("d");
    EXPECT_EQ(sdk().callCount("showInterstitialAd"), 2u);
}

TEST_F(BridgeTest, FullScreenVideosWaitAFrameAndKeepTheirPause) {
    OrvikSDKManager* b = readyBridge([](AdsTime& t) { t.FullAdTime = 40; });
    b->ShowFullReward("x");
    // The request goes to the SDK one frame later, so tests must step a frame before they count
    // it.
    EXPECT_EQ(sdk().callCount("fullRewardAd"), 0u);
    frames(1);
    ASSERT_EQ(sdk().callCount("fullRewardAd"), 1u);
    EXPECT_EQ(std::get<std::string>(sdk().calls().back().args.at(0)), "2");
    seconds(30);
    b->ShowFullReward("x");
    frames(1);
    EXPECT_EQ(sdk().callCount("fullRewardAd"), 1u);
    // 41 seconds after the first video, past the pause of 40. The refused request at 30 seconds
    // did not restart it.
    seconds(11);
    b->ShowFullReward("x");
    frames(1);
    EXPECT_EQ(sdk().callCount("fullRewardAd"), 2u);
}

TEST_F(BridgeTest, RotationShowsNothingFirstThenThreeInterstitialsAndAFullScreenVideo) {
    OrvikSDKManager* b = readyBridge([](AdsTime& t) {
        // Without pauses the rotation alone decides what is shown.
        t.ivTime = 0;
        t.FullAdTime = 0;
    });
    std::vector<std::string> shown;
    for (int call = 1; call <= 10; ++call) {
        // Counts are taken before the call and compared after it, to tell which kind of ad this
        // step produced.
        size_t iv = sdk().callCount("showInterstitialAd"), full = sdk().callCount("fullRewardAd");
        b->showInterstitcalAdAndFullAd();
        // The full-screen video reaches the SDK a frame late; without these frames it would be
        // credited to the next step or missed.
        frames(2);
        if (sdk().callCount("showInterstitialAd") > iv) shown.push_back("I");
        else if (sdk().callCount("fullRewardAd") > full) shown.push_back("F");
        else shown.push_back("-");
    }
    // The first call shows nothing. After it a cycle of four repeats: calls 2 to 4 are
    // interstitials, call 5 is the video, calls 6 to 8 are interstitials again and call 9 is the
    // video.
    EXPECT_EQ(shown, (std::vector<std::string>{"-", "I", "I", "I", "F", "I", "I", "I", "F", "I"}));
}

// Checks the share of true decisions for several touchMiss values. At 30 and below the answer is
// always true; at 100 it is true in roughly three draws of ten. A higher touchMiss thus means
// fewer miss-touches here.
TEST_F(BridgeTest, MissTouchDecisions) {
    struct Case {
        int touchMiss;
        double low, high;
    };
    // For a true share of 0.3 the spread over 2000 draws is about 0.01, so a band of 0.05 on
    // either side almost never fails by chance.
    for (Case c : {Case{100, 0.25, 0.35}, Case{30, 1.0, 1.0}, Case{10, 1.0, 1.0}, Case{0, 1.0, 1.0}}) {
        int miss = 0;
        for (int i = 0; i < 2000; ++i) miss += OrvikSDKManager::drawMissTouch(c.touchMiss);
        double share = miss / 2000.0;
        EXPECT_GE(share, c.low) << c.touchMiss;
        EXPECT_LE(share, c.high) << c.touchMiss;
    }
    // Starts outside the range, so a draw that does not report its number fails at once.
    int n = -1;
    for (int i = 0; i < 200; ++i) {
        OrvikSDKManager::drawMissTouch(100, &n);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 100);
    }
}

TEST_F(BridgeTest, FeedAdsCarryTheDecisionOnlyWhenFeedAdsAreOn) {
    OrvikSDKManager* b = readyBridge([](AdsTime& t) {
        // With 0 nothing is left to chance: the number is 0 and the decision is true, so the
        // argument and the log can be checked exactly.
        t.touchMiss = 0;
        t.FeedAd = true;
    });
    // The explicit type selects the overload that takes a listener, not the one that takes a kind.
    b->showFeedAd("pos", std::function<void()>{});
    ASSERT_EQ(sdk().callCount("showFeedAd"), 1u);
    EXPECT_TRUE(std::get<bool>(sdk().calls().back().args.at(1)));
    EXPECT_TRUE(Debug::contains("本次数字：0"));
    EXPECT_TRUE(Debug::contains("isMissTouch:true"));
    EXPECT_TRUE(b->isFeedAdTouchByMistake);

    b->adsTime->FeedAd = false;
    b->showFeedAd("pos", std::function<void()>{});
    EXPECT_EQ(sdk().callCount("showFeedAd"), 1u);
}

TEST_F(BridgeTest, FeedKindsPickNativeOrInterstitialAndCloseTheBanner) {
    // Native ads are off in the defaults, so the flag has to be set for kind 1.
    OrvikSDKManager* b = readyBridge([](AdsTime& t) { t.messageAdTag = true; });
    b->showFeedAd("游戏失败-原生插屏", 1, "level_fail_mfzs");
    EXPECT_EQ(sdk().callCount("closeBannerAd"), 1u);
    EXPECT_EQ(sdk().callCount("showTemplateAd"), 1u);
    b->showFeedAd("神秘商店-插屏", 2, "home_mfzs");
    EXPECT_EQ(sdk().callCount("showInterstitialAd"), 1u);
    // Kind 3 shows neither ad, yet it closes the banner like the other two, which makes three
    // closings. closeFeedAd then brings the banner back.
    b->showFeedAd("x", 3, "");
    EXPECT_EQ(sdk().callCount("showTemplateAd"), 1u);
    EXPECT_EQ(sdk().callCount("closeBannerAd"), 3u);
    b->closeFeedAd("", nullptr);
    EXPECT_EQ(sdk().callCount("removeTemplateAd"), 1u);
    EXPECT_EQ(sdk().callCount("showBannerAd"), 1u);
}

TEST_F(BridgeTest, OperationsBeforeTheStrategyIsKnownAreSkippedNotCrashing) {
    // No frame is run after this, so the strategy is still unknown even though this address gives
    // the defaults without the network.
    OrvikSDKManager* b = makeBridge();
    ASSERT_FALSE(b->adsTime);
    b->ShowInterstitial("");
    b->ShowBanner();
    b->ShowNativeAd();
    b->ShowIconAd();
    b->showFeedAd("", std::function<void()>{});
    EXPECT_EQ(sdk().callCount("showInterstitialAd") + sdk().callCount("showBannerAd"), 0u);
    EXPECT_TRUE(Debug::contains("ShowInterstitial skipped: the ad strategy is not known yet"));
}

// What each callback name does to the listeners and the counters.
struct CallbackCase {
    const char* function;
    // How often each listener must run for one message. The success listener counts only when it
    // is told that the ad was shown.
    int reward, success, fail, complete, fullComplete;
    // The counters after the message, in memory and in the stored preferences alike.
    int rewardCount, interstitialCount;
};

class CallbackTest : public BridgeTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackTest, EachCallbackRunsItsListenersAndCounters) {
    const CallbackCase& c = GetParam();
    OrvikSDKManager* b = readyBridge();
    int reward = 0, success = 0, fail = 0, complete = 0, full = 0;
    // The listeners are static, shared by whatever bridge exists, and are set once the bridge is
    // ready.
    OrvikSDKManager::RewardAction = [&] { ++reward; };
    OrvikSDKManager::InterstitialSuccessAction = [&](bool shown) { success += shown; };
    OrvikSDKManager::InterstitialFailAction = [&] { ++fail; };
    OrvikSDKManager::InterstitialCompleteAction = [&] { ++complete; };
    OrvikSDKManager::FullScreenCompleteAction = [&] { ++full; };
    sdkSays(c.function);
    EXPECT_TRUE(Debug::contains(std::string("NativeCallBack:") + callback(c.function)));
    ASSERT_TRUE(b->message);
    // The last message is kept even when its name is unknown, as the case somethingNew shows.
    EXPECT_EQ(b->message->function, c.function);
    EXPECT_EQ(reward, c.reward);
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(fail, c.fail);
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(full, c.fullComplete);
    EXPECT_EQ(b->_watch_rewardvideo_times, c.rewardCount);
    EXPECT_EQ(PlayerPrefs::getInt("VRKN_REWARDVIDEO_TIMES"), c.rewardCount);
    EXPECT_EQ(b->_watch_interstitial_times, c.interstitialCount);
    EXPECT_EQ(PlayerPrefs::getInt("VRKN_INTERSTITIAL_TIMES"), c.interstitialCount);
}

// The names must match the SDK's strings exactly, odd spellings included. onAdFailed runs the
// reward listener without raising the counter. Success and failure of an interstitial also run its
// complete listener, and all three full-screen results end in the same listener.
INSTANTIATE_TEST_SUITE_P(
    Names, CallbackTest,
    ::testing::Values(CallbackCase{"onReward", 1, 0, 0, 0, 0, 1, 0}, CallbackCase{"onAdFailed", 1, 0, 0, 0, 0, 0, 0},
                      CallbackCase{"onAdSuccess", 0, 0, 0, 0, 0, 0, 0},
                      CallbackCase{"onIntertstialSuccess", 0, 1, 0, 1, 0, 0, 1},
                      CallbackCase{"onIntertstialFail", 0, 0, 1, 1, 0, 0, 0},
                      CallbackCase{"onIntertstialComplete", 0, 0, 0, 1, 0, 0, 0},
                      CallbackCase{"onInterstitialAdShow", 0, 0, 0, 0, 0, 0, 0},
                      CallbackCase{"onInterstitialAdClose", 0, 0, 0, 0, 0, 0, 0},
                      CallbackCase{"onFullScreenSuccess", 0, 0, 0, 0, 1, 0, 0},
                      CallbackCase{"onFullScreenComplete", 0, 0, 0, 0, 1, 0, 0},
                      CallbackCase{"onFullScreenFail", 0, 0, 0, 0, 1, 0, 0},
                      CallbackCase{"somethingNew", 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.function); });

// The reward listener is used up by the first callback, so later ones find nothing to pay. The
// counter is independent of it: the two onReward messages make 2, and onAdFailed adds nothing.
TEST_F(BridgeTest, ARewardPaysOnceWhateverTheSdkSendsAfterIt) {
    readyBridge();
    int paid = 0;
    OrvikSDKManager::RewardAction = [&] { ++paid; };
    sdkSays("onReward");
    sdkSays("onAdFailed");
    sdkSays("onReward");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(PlayerPrefs::getInt("VRKN_REWARDVIDEO_TIMES"), 2);
}

TEST_F(BridgeTest, AThrowingListenerIsContained) {
    readyBridge();
    OrvikSDKManager::InterstitialCompleteAction = [] { throw std::runtime_error("screen gone"); };
    // The exception must not escape into the frame that delivers the message; it ends as a log
    // line.
    EXPECT_NO_THROW(sdkSays("onIntertstialComplete"));
    EXPECT_TRUE(Debug::contains("screen gone"));
}

TEST_F(BridgeTest, MessagesThatAreNotMessagesAreIgnored) {
    OrvikSDKManager* b = readyBridge();
    for (const char* bad : {"", "not json", "[]", R"({"function":5})"}) {
        // Called directly, because sdkSays would wrap the text in a valid message.
        EXPECT_NO_THROW(b->AndroidCallUnity(bad));
    }
    EXPECT_FALSE(b->message);
    EXPECT_TRUE(Debug::contains("SDK callback is not a message"));
}

TEST_F(BridgeTest, ReCallBannerLoadsTheBanner10SecondsLater) {
    readyBridge();
    // The bridge has already loaded a banner on its own, so only the difference counts.
    size_t before = sdk().callCount("loadBannerAd");
    sdkSays("ReCallBanner");
    seconds(9.5f);
    EXPECT_EQ(sdk().callCount("loadBannerAd"), before);
    // 10.5 seconds in all: past the delay of 10, and well short of the regular reload at 70.
    seconds(1);
    EXPECT_EQ(sdk().callCount("loadBannerAd"), before + 1);
    EXPECT_EQ(sdk().events().back(), "load_ban");
}

TEST_F(BridgeTest, TheBannerReloadsEvery70Seconds) {
    readyBridge();
    size_t before = sdk().callCount("loadBannerAd");
    seconds(69);
    EXPECT_EQ(sdk().callCount("loadBannerAd"), before);
    // 71 seconds in all, enough for one reload and far too short for a second.
    seconds(2);
    EXPECT_EQ(sdk().callCount("loadBannerAd"), before + 1);
}

TEST_F(BridgeTest, PrivacyFinishStartsTheSdksAdvertising) {
    // Creating the bridge is enough to start the consent; the test calls nothing else.
    makeBridge();
    seconds(1);  // the simulated consent finishes after half a second
    EXPECT_EQ(sdk().callCount("InitAD"), 1u);
}

// The listener gets a null pointer when the status cannot be read or when the listener itself
// throws, so it must accept null.
TEST_F(BridgeTest, UserStatusReachesItsListenerWhichIsCalledAgainEmptyWhenItFails) {
    OrvikSDKManager* b = readyBridge();
    std::vector<int> got;
    b->userStatusCallback = [&](const UserStatusMsg* m) {
        got.push_back(m ? m->status : -1);
        // Throws only for the real message; the second call, with null, has to return normally.
        if (m && m->status == 7) throw std::runtime_error("bad");
    };
    sdkSays("onUserStatusResponse", R"({"status":3,"instructions":[{"type":1,"title":"t","msg":"m","login_time":5,"logout_time":6}]})");
    sdkSays("onUserStatusResponse", R"({"status":7})");
    sdkSays("onUserStatusResponse", "garbage");
    // Three messages make four calls: 3 is delivered, 7 is delivered and then repeated as null
    // because of the exception, and the garbage arrives as null.
    EXPECT_EQ(got, (std::vector<int>{3, 7, -1, -1}));
    EXPECT_TRUE(Debug::contains("onUserStatusResponse:{\"status\":3"));
}

TEST_F(BridgeTest, IdentificationResultsReachTheirListenerOrTheErrorCode) {
    OrvikSDKManager* b = readyBridge();
    std::vector<std::pair<int, std::string>> got;
    b->userIndentificationCallback = [&](int r, const std::string& m) {
        got.emplace_back(r, m);
        if (r == 5) throw std::runtime_error("bad");
    };
    sdkSays("onUserIndentificationResponse", R"({"msg":"ok","result":0,"unionid":"u","certification":"c"})");
    sdkSays("onUserIndentificationResponse", R"({"msg":"x","result":5})");
    sdkSays("onUserIndentificationResponse", "{");
    // The result 5 is followed by the error pair because the listener threw; the last pair comes
    // from the text that does not parse.
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{
                       {0, "ok"}, {5, "x"}, {-999, "返回数据错误"}, {-999, "返回数据错误"}}));
}

TEST_F(BridgeTest, LoginAndQuitAnswerThroughTheSimulatedSdk) {
    OrvikSDKManager* b = readyBridge();
    int statuses = 0;
    // Counts only real statuses, so the empty call made on failure would leave it at 0.
    b->userStatusCallback = [&](const UserStatusMsg* m) { statuses += m != nullptr; };
    b->Login();
    seconds(0.5f);
    EXPECT_EQ(statuses, 1);

    Input::pressKey(Key::Escape);
    // The key must be down during a whole frame for the bridge to notice it.
    frames(1);
    Input::releaseKey(Key::Escape);
    EXPECT_EQ(sdk().callCount("exitGame"), 1u);
    EXPECT_NE(sdk().overlay(SimulatedAdOverlay::Kind::QuitDialog), nullptr);
    seconds(0.5f);
    EXPECT_FALSE(World::get().quitRequested());  // the default answer keeps playing
}

TEST_F(BridgeTest, PermissionsAlsoShowTheBannerAndDpiComesFromTheSdk) {
    OrvikSDKManager* b = readyBridge();
    b->Permissions();
    EXPECT_EQ(sdk().callCount("Permissions"), 1u);
    // readyBridge only loads the banner, so this one showing comes from Permissions.
    EXPECT_EQ(sdk().callCount("showBannerAd"), 1u);
    EXPECT_FLOAT_EQ(b->GetDPI(), 2.0f);
    b->GameEvent("self_store");
    EXPECT_EQ(sdk().events().back(), "self_store");
}

TEST_F(BridgeTest, WithoutTheJavaClassEveryCallIsSkipped) {
    removeJavaClass();
    OrvikSDKManager* b = readyBridge();
    EXPECT_TRUE(Debug::contains("com.orvik.ads.unity.PolyProxy: class not found"));
    // With no class to ask, GetDPI answers its fallback.
    EXPECT_FLOAT_EQ(b->GetDPI(), 2.0f);
    EXPECT_NO_THROW({
        b->ShowInterstitial("");
        b->ShowBanner();
        b->GameQuit();
        b->Login();
    });
    // No SDK object was ever created. The sdk() helper dereferences this pointer, so tests without
    // the class must not use it.
    EXPECT_EQ(SimulatedPublisherSdk::current(), nullptr);
}

}  // namespace
