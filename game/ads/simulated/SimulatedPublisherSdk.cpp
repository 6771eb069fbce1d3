/*
 * Takes the game's static Java calls and plays out their effects with overlays and delayed
 * messages. callStatic() records each call and passes it to a handler; fills() decides whether an
 * ad is available, show() puts it up, and the closed callback given to show() sends the result
 * through answer(). Ad results therefore arrive later through the bridge, not as the return value
 * of the call. The factory registered with the bridge creates the instance, and live() lets
 * current() find it.
 */
#include "game/ads/simulated/SimulatedPublisherSdk.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

using eng::Debug;
using eng::JavaValue;

namespace {

// Weak, so this record does not keep the SDK alive after its other owners let it go.
std::weak_ptr<SimulatedPublisherSdk>& live() {
    static std::weak_ptr<SimulatedPublisherSdk> p;
    return p;
}

// A missing argument or one of another type gives an empty string, so callers need no check of
// their own.
std::string textArg(const eng::JavaArgs& args, size_t i) {
    if (i < args.size())
        if (auto s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

bool boolArg(const eng::JavaArgs& args, size_t i) {
    if (i < args.size())
        if (auto b = std::get_if<bool>(&args[i])) return *b;
    return false;
}

// Initialising this constant runs install() during static initialisation; the comma expression
// turns the void call into a bool.
[[maybe_unused]] const bool installed = (SimulatedPublisherSdk::install(), true);

}  // namespace

void SimulatedPublisherSdk::install() {
    eng::JavaBridge::registerClass(kClassName, [] {
        auto sdk = std::make_shared<SimulatedPublisherSdk>(SimulatedSdkSettings::load());
        live() = sdk;
        return sdk;
    });
}

// The temporary shared_ptr ends with this statement, so the returned pointer does not keep the SDK
// alive; fetch it anew instead of storing it.
SimulatedPublisherSdk* SimulatedPublisherSdk::current() { return live().lock().get(); }

SimulatedPublisherSdk::SimulatedPublisherSdk(SimulatedSdkSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {
    Debug::log("simulated SDK: class opened");
    // The phone SDK shows its privacy consent at launch and reports when the player is done.
    if (!settings_.neverAnswer) {
        // Sent directly because answer() would use answerDelay instead of privacyFinishDelay.
        eng::JavaBridge::sendMessage(settings_.callbackObject, "AndroidCallUnity",
                                     nlohmann::json{{"function", "onPrivacyFinish"}, {"message", ""},
                                                    {"position", ""}, {"callbackObj", 4}}
                                         .dump(),
                                     settings_.privacyFinishDelay);
    }
}

size_t SimulatedPublisherSdk::callCount(const std::string& method) const {
    size_t n = 0;
    for (auto& c : calls_) n += c.method == method;
    return n;
}

SimulatedAdOverlay* SimulatedPublisherSdk::overlay(Kind kind) const {
    for (auto& o : overlays_)
        if (o && o->kind == kind) return o.get();
    return nullptr;
}

void SimulatedPublisherSdk::answer(const std::string& function, const std::string& payload,
                                   const std::string& position, int callbackObj) {
    if (settings_.neverAnswer) return;
    nlohmann::json m{{"function", function}, {"message", payload}, {"position", position}, {"callbackObj", callbackObj}};
    eng::JavaBridge::sendMessage(settings_.callbackObject, "AndroidCallUnity", m.dump(), settings_.answerDelay);
}

// A failing kind or a rate of 1 or more returns without drawing a number, which leaves the seeded
// sequence untouched. With a fillRate of 0.3 a draw of 0.25 fills and one of 0.3 does not; a rate
// of 0 never fills.
bool SimulatedPublisherSdk::fills(bool kindFails) {
    if (kindFails) return false;
    if (settings_.fillRate >= 1) return true;
    return std::uniform_real_distribution<float>(0, 1)(rng_) < settings_.fillRate;
}

SimulatedAdOverlay* SimulatedPublisherSdk::show(Kind kind, float duration, bool tapCloses,
                                                std::function<void(bool)> closed) {
    eng::GameObject* go = eng::createObject(std::string("SimulatedAd ") + SimulatedAdOverlay::kindName(kind));
    eng::dontDestroyOnLoad(go);
    auto* o = go->addComponent<SimulatedAdOverlay>();
    o->kind = kind;
    o->duration = duration;
    o->tapCloses = tapCloses;
    o->closableAfter = settings_.closableAfter;
    o->onClosed = std::move(closed);
    std::erase_if(overlays_, [](auto& r) { return !r; });
    overlays_.emplace_back(o);
    Debug::log(std::string("simulated SDK: showing ") + SimulatedAdOverlay::kindName(kind));
    return o;
}

void SimulatedPublisherSdk::closeOverlay(Kind kind) {
    if (SimulatedAdOverlay* o = overlay(kind)) o->close();
}

std::optional<JavaValue> SimulatedPublisherSdk::getStatic(const std::string& field) {
    if (field == "DPI") return JavaValue(settings_.dpi);
    return std::nullopt;
}

// nullopt marks an unknown method; an empty JavaValue means the call was taken and has nothing to
// return. Calls are recorded before either is decided, so calls() also holds unknown and
// unanswered ones.
std::optional<JavaValue> SimulatedPublisherSdk::callStatic(const std::string& method, const eng::JavaArgs& args) {
    calls_.push_back({method, args});
    std::string line = "simulated SDK: " + method + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + eng::describe(args[i]);
    Debug::log(line + ")");

    if (method == "GetDPI") return JavaValue(settings_.dpi);
    static const char* const known[] = {"InitAD", "Permissions", "Login", "OppoMaster", "exitGame", "GameEvent",
                                        "loadBannerAd", "showBannerAd", "closeBannerAd", "loadTemplateAd",
                                        "showTemplateAd", "removeTemplateAd", "loadIconAd", "showInterstitialAd",
                                        "fullRewardAd", "showRewardAd", "showFeedAd"};
    if (std::find(std::begin(known), std::end(known), method) == std::end(known)) return std::nullopt;
    // A silent SDK takes every call and never shows or says anything.
    if (settings_.neverAnswer) return JavaValue{};

    if (method == "GameEvent") events_.push_back(textArg(args, 0));
    else if (method == "Login") answer("onUserStatusResponse", settings_.userStatus.dump());
    else if (method == "exitGame") quitDialog();
    else if (method == "loadBannerAd") {
        // A failed load clears the flag, so a later showBannerAd does nothing. closeBannerAd
        // leaves it set, so the banner can be shown again without a new load.
        bannerLoaded_ = fills(settings_.failBanner);
        if (!bannerLoaded_) answer("ReCallBanner");
    } else if (method == "showBannerAd") {
        if (bannerLoaded_ && !overlay(Kind::Banner)) show(Kind::Banner, 0, false, nullptr);
    } else if (method == "closeBannerAd") {
        closeOverlay(Kind::Banner);
    } else if (method == "loadTemplateAd") {
        if (fills(settings_.failNative)) answer("loadMessads", settings_.nativeAd.dump());
    } else if (method == "showTemplateAd") {
        // Showing makes its own fill check, so it can fail even after loadTemplateAd succeeded.
        if (!fills(settings_.failNative)) return JavaValue{};
        if (settings_.nativeInGame) answer("Messads", settings_.nativeAd.dump());
        else if (!overlay(Kind::Native)) show(Kind::Native, 0, true, nullptr);
    } else if (method == "removeTemplateAd") {
        closeOverlay(Kind::Native);
    } else if (method == "loadIconAd") {
        if (fills(settings_.failNative) && !overlay(Kind::Icon)) show(Kind::Icon, 0, true, nullptr);
    } else if (method == "showInterstitialAd") showInterstitial(textArg(args, 0));
    else if (method == "fullRewardAd") showFullScreen(textArg(args, 0));
    else if (method == "showRewardAd") showReward(textArg(args, 0));
    else if (method == "showFeedAd") showFeed(textArg(args, 0), boolArg(args, 1));
    // "InitAD", "Permissions" and "OppoMaster" need no answer here.
    return JavaValue{};
}

void SimulatedPublisherSdk::showReward(const std::string& position) {
    if (!fills(settings_.failReward)) {
        answer("onAdFailed", "no fill", position, 2);
        return;
    }
    // The callback holds a weak reference because the overlay may outlast the SDK, and answer()
    // must not run on a destroyed instance.
    std::weak_ptr<SimulatedPublisherSdk> self = weak_from_this();
    show(Kind::Reward, settings_.rewardSeconds, false, [self, position](bool timedOut) {
        auto sdk = self.lock();
        if (!sdk) return;
        // Watched to the end pays; taken away early reports a failure (which pays as well).
        sdk->answer(timedOut ? "onReward" : "onAdFailed", "", position, 2);
    });
    // Reports that the ad opened, not that it was watched. With the default 5 seconds and 0.2
    // delay this is due at about 0.2 s and onReward at about 5.2 s.
    answer("onAdSuccess", "", position, 2);
}

void SimulatedPublisherSdk::showInterstitial(const std::string& position) {
    if (!fills(settings_.failInterstitial)) {
        // onIntertstialComplete is sent on both paths, so the game hears the end of the request
        // even without an ad.
        answer("onIntertstialFail", "no fill", position, 1);
        answer("onIntertstialComplete", "", position, 1);
        return;
    }
    std::weak_ptr<SimulatedPublisherSdk> self = weak_from_this();
    // The argument is ignored: an ad tapped away and one that ran out send the same three
    // messages.
    show(Kind::Interstitial, settings_.interstitialSeconds, true, [self, position](bool) {
        auto sdk = self.lock();
        if (!sdk) return;
        sdk->answer("onIntertstialSuccess", "", position, 1);
        sdk->answer("onInterstitialAdClose", "", position, 1);
        sdk->answer("onIntertstialComplete", "", position, 1);
    });
    answer("onInterstitialAdShow", "", position, 1);
}

// Unlike the interstitial, it sends nothing when the ad opens, and a failure sends no completion
// message.
void SimulatedPublisherSdk::showFullScreen(const std::string& position) {
    if (!fills(settings_.failFullScreen)) {
        answer("onFullScreenFail", "no fill", position, 1);
        return;
    }
    std::weak_ptr<SimulatedPublisherSdk> self = weak_from_this();
    show(Kind::FullScreen, settings_.fullScreenSeconds, true, [self, position](bool) {
        auto sdk = self.lock();
        if (!sdk) return;
        sdk->answer("onFullScreenSuccess", "", position, 1);
        sdk->answer("onFullScreenComplete", "", position, 1);
    });
}

// No result is sent to the game, whether the request fills or not.
void SimulatedPublisherSdk::showFeed(const std::string& /*position*/, bool missTouch) {
    if (!fills(settings_.failFeed)) return;
    closeOverlay(Kind::Feed);
    SimulatedAdOverlay* o = show(Kind::Feed, settings_.feedSeconds, true, nullptr);
    o->missTouch = missTouch;
}

// The dialog's duration is kept at 0.05 or more, since 0 would mean no time limit and it would
// never answer by itself. The default delay gives max(0.2, 0.05) = 0.2.
void SimulatedPublisherSdk::quitDialog() {
    if (overlay(Kind::QuitDialog)) return;
    bool quit = settings_.quitAnswer == "quit";
    // The dialog answers by itself after the answer delay; a tap keeps the game running.
    show(Kind::QuitDialog, std::max(settings_.answerDelay, 0.05f), true, [quit](bool timedOut) {
        // Destruction from outside reports false, so only the dialog's own timeout can quit the
        // game.
        if (timedOut && quit) eng::Platform::quit();
        else Debug::log("simulated SDK: quit dialog closed, game goes on");
    });
}
