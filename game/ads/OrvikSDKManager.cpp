#include "game/ads/OrvikSDKManager.h"

#include <chrono>
#include <exception>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/AdSettings.h"
#include "game/core/GameTools.h"

using eng::Debug;

ENG_COMPONENT(OrvikSDKManager) {
    t.field("posValue", &OrvikSDKManager::posValue);
    t.field("time", &OrvikSDKManager::time);
    t.field("iconUrl", &OrvikSDKManager::iconUrl);
    t.field("strategyUrl", &OrvikSDKManager::strategyUrl);
    t.field("feedPos", &OrvikSDKManager::feedPos);
    t.field("feedPos2", &OrvikSDKManager::feedPos2);
    t.method("AndroidCallUnity", &OrvikSDKManager::AndroidCallUnity);
}

eng::Ref<OrvikSDKManager> OrvikSDKManager::_instance;
std::function<void()> OrvikSDKManager::RewardAction;
std::function<void(bool)> OrvikSDKManager::InterstitialSuccessAction;
std::function<void()> OrvikSDKManager::InterstitialFailAction;
std::function<void()> OrvikSDKManager::InterstitialCompleteAction;
std::function<void()> OrvikSDKManager::FullScreenCompleteAction;
int OrvikSDKManager::level = 0;

namespace {

constexpr long kStrategyTimeoutMs = 5000;
constexpr const char* kFirstLoginKey = "VRKN_FIRSTLOGIN_TIMESTAMP";
constexpr const char* kInterstitialKey = "VRKN_INTERSTITIAL_TIMES";
constexpr const char* kRewardVideoKey = "VRKN_REWARDVIDEO_TIMES";

// Listeners belong to other screens: their failures stay here.
template <class F, class... A> bool runListener(const char* what, const F& f, A&&... args) {
    if (!f) return true;
    try {
        f(std::forward<A>(args)...);
        return true;
    } catch (const std::exception& e) {
        Debug::logError(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Debug::logError(std::string(what) + " failed");
    }
    return false;
}

// Only web addresses are fetched for ad pictures; anything else the SDK
// might hand over (files, other schemes) is refused.
bool isWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

struct Download {
    bool done = false;
    eng::HttpResponse response;
};

// Starts a GET whose reply lands in the returned record; a refused address
// gives a finished record with the reason.
std::shared_ptr<Download> startDownload(const std::string& url, long timeoutMs, std::vector<eng::Http::RequestId>& ids) {
    auto d = std::make_shared<Download>();
    if (!isWebAddress(url)) {
        d->done = true;
        d->response.error = url.empty() ? "no address" : "not a web address";
        return d;
    }
    ids.push_back(eng::Http::getAsync(url, timeoutMs, [d](const eng::HttpResponse& r) {
        d->response = r;
        d->done = true;
    }));
    return d;
}

std::function<bool()> finished(const std::shared_ptr<Download>& d) {
    return [d] { return d->done; };
}

}  // namespace

// ---- creation ---------------------------------------------------------------

void OrvikSDKManager::awake() {
    if (_instance && _instance.get() != this) {
        // One bridge per run: the first one lives on across scene loads.
        duplicate_ = true;
        eng::destroy(&gameObject());
        return;
    }
    _instance = this;
    level = 0;

    _first_login_timestame = eng::PlayerPrefs::getInt(kFirstLoginKey, 0);
    _watch_interstitial_times = eng::PlayerPrefs::getInt(kInterstitialKey, 0);
    _watch_rewardvideo_times = eng::PlayerPrefs::getInt(kRewardVideoKey, 0);
    if (_first_login_timestame == 0) {
        _first_login_timestame = GetTimeStamp();
        eng::PlayerPrefs::setInt(kFirstLoginKey, _first_login_timestame);
    }
    Debug::log("VRKN_FIRSTLOGIN_TIMESTAMP:" + std::to_string(_first_login_timestame));
    Debug::log("VRKN_INTERSTITIAL_TIMES:" + std::to_string(_watch_interstitial_times));
    Debug::log("VRKN_REWARDVIDEO_TIMES:" + std::to_string(_watch_rewardvideo_times));

    AdSettings settings = AdSettings::load();
    if (strategyUrl.empty()) strategyUrl = settings.strategyUrl;
    if (iconUrl.empty()) iconUrl = settings.iconUrl;

    androidClass = eng::JavaBridge::findClass("com.orvik.ads.unity.PolyProxy");
    startSequence(fetchStrategy());
    eng::dontDestroyOnLoad(&gameObject());
}

void OrvikSDKManager::onDestroy() {
    if (duplicate_) return;
    for (auto id : requests_) eng::Http::cancel(id);
    requests_.clear();
    if (_instance.get() == this || !_instance) {
        _instance.reset();
        // The listeners point into screens of this run; none may outlive the bridge.
        RewardAction = nullptr;
        InterstitialSuccessAction = nullptr;
        InterstitialFailAction = nullptr;
        InterstitialCompleteAction = nullptr;
        FullScreenCompleteAction = nullptr;
    }
}

eng::Task OrvikSDKManager::fetchStrategy() {
    std::shared_ptr<Download> reply = startDownload(strategyUrl, kStrategyTimeoutMs, requests_);
    co_await eng::WaitUntil(finished(reply));

    const eng::HttpResponse& r = reply->response;
    std::string problem;
    if (!r.ok) problem = r.error.empty() ? "no reply" : r.error;
    else if (!r.success()) problem = "HTTP status " + std::to_string(r.status);
    else if (auto parsed = AdsTime::parse(r.body, &problem)) adsTime = *parsed;
    else problem = "reply is not an ad strategy (" + problem + ")";

    if (!adsTime) {
        Debug::logWarning("ad strategy fetch failed: " + problem + "; using the defaults");
        adsTime = AdsTime::defaults();
    }
    Debug::log("ad strategy: " + adsTime->describe());
    requests_.clear();
    loadBanner();
    loadNativeAd();
}

// ---- each frame -------------------------------------------------------------

void OrvikSDKManager::update() {
    if (duplicate_) return;
    // The desktop's Escape stands in for the phone's back key.
    if (eng::Input::getKeyDown(eng::Key::Escape)) GameQuit();

    float dt = eng::Time::deltaTime();
    if (ShowInterstitialCd && adsTime) {
        current += dt;
        if (current >= float(adsTime->ivTime)) {
            current = float(adsTime->ivTime);
            ShowInterstitialCd = false;
        }
    }
    if (isFullShowTime && adsTime) {
        isFullShowTimeCd += dt;
        if (isFullShowTimeCd >= float(adsTime->FullAdTime)) isFullShowTime = false;
    }
    if (RewardAdcurrent < 2) RewardAdcurrent += dt;
    if (RewardAdcurrent >= 2) {
        RewardAdcurrent = 2;
        showRewardAdCd = false;
    }
    bannerCurrent += dt;
    if (bannerCurrent >= time) {
        bannerCurrent = 0;
        loadBanner();
    }
}

// ---- Java calls -------------------------------------------------------------

void OrvikSDKManager::call(const std::string& method, const eng::JavaArgs& args) const {
    if (!androidClass) return;
    androidClass.callStatic(method, args);
}

bool OrvikSDKManager::strategyKnown(const char* operation) const {
    if (adsTime) return true;
    Debug::log(std::string(operation) + " skipped: the ad strategy is not known yet");
    return false;
}

void OrvikSDKManager::ShowReward(const std::string& position, std::function<void()> AdRewardEvent,
                                 std::function<void()> /*musicResumeEvent*/) {
    if (showRewardAdCd) {
        Debug::log("ShowReward ignored: a request ran less than 2 s ago");
        return;
    }
    RewardAdcurrent = 0;
    showRewardAdCd = true;
    RewardAction = std::move(AdRewardEvent);
    if (!androidClass) {
        GameTools::AndroidToast("暂无广告！");
        return;
    }
    call("showRewardAd", {position});
}

void OrvikSDKManager::ShowInterstitial(const std::string& position) {
    if (strategyKnown("ShowInterstitial") && adsTime->ivTag && !ShowInterstitialCd) {
        call("showInterstitialAd", {position});
        ShowInterstitialCd = true;
        current = 0;
    }
    Debug::log("插屏:" + position);
}

void OrvikSDKManager::ShowFullReward(const std::string& /*position*/) {
    Debug::log("全屏视频");
    startSequence(fullScreenAfterAFrame());
}

eng::Task OrvikSDKManager::fullScreenAfterAFrame() {
    co_await eng::NextFrame();
    if (strategyKnown("ShowFullReward") && adsTime->FullAdTag && !isFullShowTime) {
        call("fullRewardAd", {std::string("2")});
        isFullShowTimeCd = 0;
        isFullShowTime = true;
    }
}

void OrvikSDKManager::showInterstitcalAdAndFullAd() {
    ++level;
    if (level < 2) return;
    ++countIndex;
    if (countIndex >= 4) {
        countIndex = 0;
        ShowFullReward("");
    } else {
        ShowInterstitial("");
    }
}

void OrvikSDKManager::showFeedAd(const std::string& /*postion*/, int posTranstion, const std::string& /*GameEvent*/) {
    CloseBanner();
    if (posTranstion == 2) ShowInterstitial("");
    else if (posTranstion == 1) ShowNativeAd();
}

void OrvikSDKManager::closeFeedAd(const std::string& /*postion*/, std::function<void()> /*action*/) {
    CloseNativeAd();
    ShowBanner();
}

bool OrvikSDKManager::drawMissTouch(int touchMiss, int* drawn) {
    int n = eng::Random::range(0, touchMiss);  // 0 when touchMiss is 0 or less
    if (drawn) *drawn = n;
    return n < 30;
}

void OrvikSDKManager::showFeedAd(const std::string& postion, std::function<void()> action) {
    if (action) feedListeners_.push_back(std::move(action));
    if (!strategyKnown("showFeedAd")) return;
    int n = 0;
    isFeedAdTouchByMistake = drawMissTouch(adsTime->touchMiss, &n);
    Debug::log("本次数字：" + std::to_string(n));
    Debug::log(std::string("isMissTouch:") + (isFeedAdTouchByMistake ? "true" : "false"));
    if (adsTime->FeedAd) call("showFeedAd", {postion, isFeedAdTouchByMistake});
}

void OrvikSDKManager::loadBanner() {
    if (strategyKnown("loadBanner") && adsTime->bannerTag) {
        call("loadBannerAd", {std::string()});
        GameEvent("load_ban");
    }
}

void OrvikSDKManager::ShowBanner() {
    if (strategyKnown("ShowBanner") && adsTime->bannerTag) call("showBannerAd", {std::string()});
}

void OrvikSDKManager::CloseBanner() { call("closeBannerAd", {std::string()}); }

void OrvikSDKManager::loadNativeAd() {
    if (strategyKnown("loadNativeAd") && adsTime->messageAdTag) call("loadTemplateAd", {1});
}

void OrvikSDKManager::ShowNativeAd() {
    if (strategyKnown("ShowNativeAd") && adsTime->messageAdTag) call("showTemplateAd", {1});
}

void OrvikSDKManager::CloseNativeAd() {
    if (strategyKnown("CloseNativeAd") && adsTime->messageAdTag) call("removeTemplateAd", {std::string()});
}

void OrvikSDKManager::ShowIconAd() {
    if (strategyKnown("ShowIconAd") && adsTime->loadIconAd) call("loadIconAd", {std::string()});
}

void OrvikSDKManager::GameEvent(const std::string& Handle_event) { call("GameEvent", {Handle_event}); }

void OrvikSDKManager::Permissions() {
    call("Permissions");
    ShowBanner();
}

void OrvikSDKManager::Login() { call("Login"); }
void OrvikSDKManager::GotoOppoMsater() { call("OppoMaster"); }
void OrvikSDKManager::GameQuit() { call("exitGame"); }

float OrvikSDKManager::GetDPI() const {
    if (!androidClass) return 2;
    return androidClass.callStatic<float>("GetDPI", {}, 2.0f);
}

std::function<int()>& OrvikSDKManager::timeSource() {
    static std::function<int()> source;
    return source;
}

int OrvikSDKManager::GetTimeStamp() {
    if (timeSource()) return timeSource()();
    using namespace std::chrono;
    return int(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// ---- SDK answers --------------------------------------------------------------

void OrvikSDKManager::addCount(int& counter, const char* key) {
    ++counter;
    eng::PlayerPrefs::setInt(key, counter);
}

void OrvikSDKManager::AndroidCallUnity(std::string msg) {
    Debug::log("NativeCallBack:" + msg);
    auto parsed = Message::fromJson(msg);
    if (!parsed) {
        Debug::logError("SDK callback is not a message: ignored");
        return;
    }
    message = parsed;
    const std::string& f = parsed->function;
    const std::string& payload = parsed->message;

    if (f == "onReward") {
        // One payout per request, whatever else the SDK sends after it.
        auto reward = std::move(RewardAction);
        RewardAction = nullptr;
        runListener("reward", reward);
        addCount(_watch_rewardvideo_times, kRewardVideoKey);
    } else if (f == "onAdFailed") {
        auto reward = std::move(RewardAction);
        RewardAction = nullptr;
        runListener("reward", reward);
    } else if (f == "onIntertstialSuccess") {
        runListener("interstitial success", InterstitialSuccessAction, true);
        runListener("interstitial complete", InterstitialCompleteAction);
        addCount(_watch_interstitial_times, kInterstitialKey);
    } else if (f == "onIntertstialFail") {
        runListener("interstitial fail", InterstitialFailAction);
        runListener("interstitial complete", InterstitialCompleteAction);
    } else if (f == "onIntertstialComplete") {
        runListener("interstitial complete", InterstitialCompleteAction);
    } else if (f == "onFullScreenSuccess" || f == "onFullScreenComplete" || f == "onFullScreenFail") {
        runListener("full-screen complete", FullScreenCompleteAction);
    } else if (f == "ReCallBanner") {
        startSequence(reloadBannerLater());
    } else if (f == "onPrivacyFinish") {
        call("InitAD");
    } else if (f == "loadMessads") {
        startSequence(prepareNativeAd(payload, false));
    } else if (f == "Messads") {
        startSequence(prepareNativeAd(payload, true));
    } else if (f == "onUserStatusResponse") {
        onUserStatus(payload);
    } else if (f == "onUserIndentificationResponse") {
        onUserIndentification(payload);
    }
    // "onAdSuccess", "onInterstitialAdShow", "onInterstitialAdClose" and
    // names the game does not know need nothing.
}

eng::Task OrvikSDKManager::reloadBannerLater() {
    co_await eng::WaitSeconds(10);
    loadBanner();
}

void OrvikSDKManager::onUserStatus(const std::string& payload) {
    Debug::log("onUserStatusResponse:" + payload);
    if (!userStatusCallback) return;
    auto status = UserStatusMsg::fromJson(payload);
    if (!status) {
        Debug::logError("onUserStatusResponse: payload is not a user status");
        runListener("user status", userStatusCallback, nullptr);
        return;
    }
    if (!runListener("user status", userStatusCallback, &*status))
        runListener("user status", userStatusCallback, nullptr);
}

void OrvikSDKManager::onUserIndentification(const std::string& payload) {
    Debug::log("onUserIndentificationResponse:" + payload);
    if (userIndentificationCallback) {
        auto result = UserIndentificationMsg::fromJson(payload);
        bool ok = result && runListener("identification", userIndentificationCallback, result->result, result->msg);
        if (!ok) runListener("identification", userIndentificationCallback, -999, std::string("返回数据错误"));
    }
    Debug::log("onUserIndentificationResponse:" + payload);
}

// ---- native-ad content ------------------------------------------------------

eng::Task OrvikSDKManager::prepareNativeAd(std::string payload, bool show) {
    auto info = ImageInfo::fromJson(payload);
    if (!info) {
        Debug::logError("native ad: payload is not an ad description");
        co_return;
    }
    imageInfo = info;
    std::shared_ptr<Download> picture = startDownload(info->mImageUrl, eng::Http::kDefaultTimeoutMs, requests_);
    std::shared_ptr<Download> iconDownload = startDownload(iconUrl, eng::Http::kDefaultTimeoutMs, requests_);
    auto content = std::make_shared<AdInfo>();
    content->AdDes = info->AdDes;
    content->AdTitle = info->AdTitle;
    content->CTAText = info->CTAText;
    adInfo = content;

    co_await eng::WaitUntil(finished(picture));
    if (!picture->response.success()) {
        Debug::logError("HTTP 请求错误: " + picture->response.error);
        co_return;
    }
    if (auto texture = eng::Texture::decode(picture->response.body)) {
        co_await eng::WaitSeconds(0.02f);
        content->Sprite = eng::Sprite::whole(texture, "feed ad");
    } else {
        Debug::logError("native ad: the picture is not an image");
    }

    co_await eng::WaitUntil(finished(iconDownload));
    if (!iconDownload->response.success()) {
        Debug::logError("HTTP 请求错误: " + iconDownload->response.error);
    } else if (auto texture = eng::Texture::decode(iconDownload->response.body)) {
        co_await eng::WaitSeconds(0.02f);
        content->icon = eng::Sprite::whole(texture, "feed ad icon");
    } else {
        Debug::logError("native ad: the icon is not an image");
    }
    if (show) FeedAction();
}

void OrvikSDKManager::FeedAction() {
    if (!adInfo) return;
    const char* path = nullptr;
    eng::Ref<eng::GameObject>* templ = nullptr;
    eng::Transform* parent = nullptr;
    if (posValue == 1) {
        path = "Ad/bg";
        templ = &feedAd;
        parent = feedPos.get();
    } else if (posValue == 2) {
        path = "Ad/bg 1";
        templ = &feedAd2;
        parent = feedPos2.get();
    } else {
        return;
    }
    if (!*templ) *templ = eng::Resources::loadPrefab(path);
    if (!*templ) {
        Debug::logError(std::string("feed ad: no template ") + path);
        return;
    }
    if (posValue == 1) CloseBanner();
    else ShowBanner();
    eng::GameObject* view = eng::instantiateInactive(**templ, parent);
    if (!view) return;
    Adobj = view;
    view->setActive(true);
}
