#pragma once
// The game's only link to the publisher's SDK: calls its Java class,
// receives its answers through AndroidCallUnity, owns the ad strategy and
// enforces the pauses between ads itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Http.h"
#include "engine/platform/JavaBridge.h"
#include "game/ads/AdInfo.h"
#include "game/ads/AdsTime.h"
#include "game/ads/OrvikMessages.h"

class OrvikSDKManager : public eng::Component {
public:
    using UserStatusMsg = ::UserStatusMsg;
    using UserInstruction = ::UserInstruction;
    using UserIndentificationMsg = ::UserIndentificationMsg;
    using ImageInfo = ::ImageInfo;
    using AdInfo = ::AdInfo;
    using Message = ::Message;

    static OrvikSDKManager* Instance() { return _instance.get(); }

    // ---- state -------------------------------------------------------------
    eng::JavaClass androidClass;
    std::optional<Message> message;
    std::optional<AdsTime> adsTime;  // empty until the strategy fetch has finished

    static std::function<void()> RewardAction;
    static std::function<void(bool)> InterstitialSuccessAction;
    static std::function<void()> InterstitialFailAction;
    static std::function<void()> InterstitialCompleteAction;
    static std::function<void()> FullScreenCompleteAction;

    float current = 2;
    bool ShowInterstitialCd = false;
    float RewardAdcurrent = 2;
    bool showRewardAdCd = false;

    int _first_login_timestame = 0;
    int _watch_interstitial_times = 0;
    int _watch_rewardvideo_times = 0;

    std::function<void(int, const std::string&)> userIndentificationCallback;
    // Called with nullptr when the message could not be read or the first call failed.
    std::function<void(const UserStatusMsg*)> userStatusCallback;

    eng::Ref<eng::GameObject> feedAd, feedAd2;
    eng::Ref<eng::GameObject> Adobj;
    eng::Ref<eng::Transform> feedPos, feedPos2;
    int posValue = 1;

    std::optional<ImageInfo> imageInfo;
    std::shared_ptr<AdInfo> adInfo;
    // Empty: taken from the ad settings file on creation.
    std::string iconUrl;
    std::string strategyUrl;

    float time = 70;
    float bannerCurrent = 0;
    int countIndex = 0;
    static int level;
    bool isFeedAdTouchByMistake = false;
    bool isFullShowTime = false;
    float isFullShowTimeCd = 0;

    // ---- operations --------------------------------------------------------
    void ShowReward(const std::string& position, std::function<void()> AdRewardEvent,
                    std::function<void()> musicResumeEvent);
    void ShowInterstitial(const std::string& position);
    void ShowFullReward(const std::string& position);
    void showInterstitcalAdAndFullAd();
    void showFeedAd(const std::string& postion, int posTranstion, const std::string& GameEvent);
    void closeFeedAd(const std::string& postion, std::function<void()> action);
    void showFeedAd(const std::string& postion, std::function<void()> action);
    void loadBanner();
    void ShowBanner();
    void CloseBanner();
    void loadNativeAd();
    void ShowNativeAd();
    void CloseNativeAd();
    void ShowIconAd();
    void GameEvent(const std::string& Handle_event);
    void Permissions();
    void Login();
    void GotoOppoMsater();
    void GameQuit();
    float GetDPI() const;
    static int GetTimeStamp();
    // The clock of GetTimeStamp; the protection code plugs in its own. Empty: the system clock.
    static std::function<int()>& timeSource();

    // Every SDK answer arrives here as JSON text.
    void AndroidCallUnity(std::string msg);

    // The feed-ad view on screen, built from adInfo (position by posValue).
    void FeedAction();

    // The miss-touch draw for a feed ad: true when n < 30 for n uniform in [0, touchMiss).
    static bool drawMissTouch(int touchMiss, int* drawn = nullptr);

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static eng::Ref<OrvikSDKManager> _instance;

    eng::Task fetchStrategy();
    eng::Task fullScreenAfterAFrame();
    eng::Task reloadBannerLater();
    eng::Task prepareNativeAd(std::string payload, bool show);
    void call(const std::string& method, const eng::JavaArgs& args = {}) const;
    bool strategyKnown(const char* operation) const;
    void addCount(int& counter, const char* key);
    void onUserStatus(const std::string& payload);
    void onUserIndentification(const std::string& payload);

    std::vector<std::function<void()>> feedListeners_;
    std::vector<eng::Http::RequestId> requests_;
    bool duplicate_ = false;
};
