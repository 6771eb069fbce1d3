// A reward button's whole way: the facade, the bridge and the simulated
// SDK's video, and the interstitial pacing flag.
#include "AdsFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Draw2D.h"
#include "game/ads/RewardedAdRequest.h"

using namespace eng;

namespace {

// Stands for a screen with a reward button.
class RewardScreen : public Component {
public:
    // Declared before the counter and used through start(), so the lock that stops a second tap
    // lives as long as this screen.
    RewardedAdRequest request;
    int granted = 0;
    // Passes the screen as owner, a name for the request, the reward callback and the text that
    // the first test expects as the SDK's last event. The result tells whether the tap was
    // accepted; the callback may run later, or inside this call in a developer build.
    bool press() { return request.start(*this, "revive", [this] { ++granted; }, "pass_mfzs"); }
};

// Leaves the scene unbuilt in SetUp, because several tests must first change how the simulated SDK
// answers. A test sets those options, calls build(), presses the button and then lets simulated
// time pass.
class RewardedFlowTest : public test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Screen::setShown(true);  // the video is looked for in the 2D queue
    }
    RewardScreen* screen = nullptr;
    OrvikSDKManager* bridge = nullptr;
    // Call this after sdkSettings() or removeJavaClass(). The facade object comes first, then the
    // bridge, then the screen whose button uses them; the two pointers are null until this has
    // run.
    void build() {
        createObject("MaxAds")->addComponent<MaxAds>();
        bridge = readyBridge();
        screen = createObject("LoseUI")->addComponent<RewardScreen>();
    }
};

// The second tap falls inside the lock, so the SDK sees one request. The reward comes between 4 s
// and 5.5 s after that tap, and the overlay and both handlers must be gone by then.
TEST_F(RewardedFlowTest, TwoTapsWithin2SecondsMakeOneRequestAndOneReward) {
    build();
    EXPECT_TRUE(screen->press());
    // Gives the video time to open while staying inside the 2 second lock.
    frames(30);
    EXPECT_FALSE(screen->press());
    EXPECT_EQ(sdk().callCount("showRewardAd"), 1u);
    EXPECT_EQ(sdk().events().back(), "pass_mfzs");
    ASSERT_NE(sdk().overlay(SimulatedAdOverlay::Kind::Reward), nullptr);
    EXPECT_FALSE(Draw2D::batches().empty());  // the video is on screen
    seconds(4);
    EXPECT_EQ(screen->granted, 0);  // not before the countdown ends
    seconds(1.5f);
    EXPECT_EQ(screen->granted, 1);
    EXPECT_EQ(bridge->_watch_rewardvideo_times, 1);
    EXPECT_EQ(sdk().overlay(SimulatedAdOverlay::Kind::Reward), nullptr);
    // The handlers left the facade with the reward.
    EXPECT_TRUE(MaxAds::maxAds->onRewardCompliteEvent.empty());
    EXPECT_TRUE(MaxAds::maxAds->onRewardCancelEvent.empty());
}

// A failed ad grants the reward through the same callback but leaves the watched counter alone.
// Half a second is enough, since no countdown has to run.
TEST_F(RewardedFlowTest, AFailedAdStillPays) {
    sdkSettings({{"failReward", true}});
    build();
    screen->press();
    seconds(0.5f);
    EXPECT_EQ(screen->granted, 1);
    EXPECT_EQ(bridge->_watch_rewardvideo_times, 0);  // a failure is not a watched video
    EXPECT_TRUE(Debug::contains("onAdFailed"));
}

// With a fill rate of 0 there is no ad to show, and the player is still paid within half a second.
TEST_F(RewardedFlowTest, AnUnfilledAdPaysLikeAFailedOne) {
    sdkSettings({{"fillRate", 0.0}});
    build();
    screen->press();
    seconds(0.5f);
    EXPECT_EQ(screen->granted, 1);
}

// Unlike a failed ad, a missing Java class pays nothing. Comparing the whole list also proves that
// the toast appeared once and no other toast came with it.
TEST_F(RewardedFlowTest, AMissingJavaClassShowsTheToastAndPaysNothing) {
    removeJavaClass();
    build();
    screen->press();
    // Longer than the video in the first test, so a late reward would be noticed.
    seconds(6);
    EXPECT_EQ(Platform::toasts(), std::vector<std::string>{"暂无广告！"});
    EXPECT_EQ(screen->granted, 0);
}

// No answer ever arrives, so time alone frees the button: the tap at 1.5 s is refused, the one at
// 1.5 + 0.6 = 2.1 s is accepted. Both accepted taps reach the SDK, hence two calls.
TEST_F(RewardedFlowTest, ASilentSdkPaysNothingAndTheButtonWorksAgainAfter2Seconds) {
    sdkSettings({{"neverAnswer", true}});
    build();
    screen->press();
    seconds(1.5f);
    EXPECT_FALSE(screen->press());
    seconds(0.6f);
    EXPECT_TRUE(screen->press());
    seconds(6);
    EXPECT_EQ(screen->granted, 0);
    EXPECT_EQ(sdk().callCount("showRewardAd"), 2u);
    EXPECT_EQ(sdk().overlay(SimulatedAdOverlay::Kind::Reward), nullptr);
}

// The shortcut needs both the debug build and the developer menu. The reward is granted inside
// press(), which is why the count is checked without running a frame.
TEST_F(RewardedFlowTest, DeveloperBuildsGrantAtOnceWithoutAVideo) {
    Platform::setDebugBuild(true);
    GameSetting::DevMenuEnable = true;
    build();
    EXPECT_TRUE(screen->press());
    EXPECT_EQ(screen->granted, 1);
    EXPECT_EQ(sdk().callCount("showRewardAd"), 0u);
    EXPECT_TRUE(screen->press());  // no lock: nothing is running
    EXPECT_EQ(screen->granted, 2);

    // The developer menu alone (a release build) shows the video.
    Platform::setDebugBuild(false);
    screen->press();
    // No time has passed since the tap, so the count stays at 2 while the video is requested.
    EXPECT_EQ(screen->granted, 2);
    EXPECT_EQ(sdk().callCount("showRewardAd"), 1u);
}

// Raises the cancel event by hand while the simulated video is still running. The request must
// drop its lock and its handlers together, otherwise the video's own reward would still be granted
// later.
TEST_F(RewardedFlowTest, CancellingClearsTheLockAndGrantsNothing) {
    build();
    screen->press();
    MaxAds::maxAds->onRewardCancelEvent.raise();
    EXPECT_FALSE(screen->request.running());
    seconds(6);
    EXPECT_EQ(screen->granted, 0);  // the handlers were gone when the video paid
}

// The facade disappears between the request and the SDK's answer. The answer must then neither
// throw nor reach the screen, although the screen itself still exists.
TEST_F(RewardedFlowTest, ARewardForADestroyedFacadeIsDropped) {
    build();
    screen->press();
    destroy(&MaxAds::maxAds->gameObject());
    frames(1);
    EXPECT_NO_THROW(seconds(6));
    EXPECT_EQ(screen->granted, 0);
}

// The interstitial call writes its log line and returns false without reaching the SDK, while
// rewarded ads are reported as available.
TEST_F(RewardedFlowTest, TheFacadeAnswersAvailabilityAndLogsInterstitials) {
    build();
    EXPECT_TRUE(MaxAds::maxAds->getIsLoadRevard());
    EXPECT_FALSE(MaxAds::maxAds->showInterstitialMy("lootBox"));
    EXPECT_TRUE(Debug::contains("showInterstitial start"));
    EXPECT_EQ(sdk().callCount("showInterstitialAd"), 0u);
}

// Needs no simulated SDK, because the pacing flag and timer are static members that the test reads
// directly.
class TimerForAdsTest : public test::EngineTest {};

// The flag starts ready, showed() clears it, and it returns once 10 s have passed: still false at
// 9.9 s, true at 9.9 + 0.2 = 10.1 s.
TEST_F(TimerForAdsTest, APauseOf10SecondsAfterEachInterstitialAndOneInstance) {
    GameObject* first = createObject("TimerForAds");
    first->addComponent<TimerForAds>();
    GameObject* second = createObject("TimerForAds 2");
    second->addComponent<TimerForAds>();
    // One frame is enough for the second object to be gone; the two have different names so that
    // find() can tell them apart.
    frames(1);
    EXPECT_EQ(GameObject::find("TimerForAds 2"), nullptr);
    EXPECT_TRUE(TimerForAds::isReadyToShow());
    TimerForAds::showed();
    EXPECT_FALSE(TimerForAds::isReadyToShow());
    seconds(9.9f);
    EXPECT_FALSE(TimerForAds::_ready);
    seconds(0.2f);
    EXPECT_TRUE(TimerForAds::_ready);
    EXPECT_GT(TimerForAds::_timer, 10.0f);
}

}  // namespace
