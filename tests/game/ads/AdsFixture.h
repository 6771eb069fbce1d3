#pragma once
// A fresh world with the simulated SDK installed and helpers to create the
// SDK bridge, wait for its strategy and drive SDK callbacks.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Http.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/ads/TimerForAds.h"
#include "game/ads/simulated/SimulatedPublisherSdk.h"
#include "game/core/GameSetting.h"
#include "support/EngineTest.h"

namespace test {

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SimulatedPublisherSdk::install();
        eng::Http::setCaBundle("");
        devMenu_ = GameSetting::DevMenuEnable;
        // Release behaviour unless a test asks for the developer one.
        eng::Platform::setDebugBuild(false);
    }
    void TearDown() override {
        eng::Http::cancelAll();
        eng::Http::setCaBundle("");
        SimulatedPublisherSdk::install();
        GameSetting::DevMenuEnable = devMenu_;
        EngineTest::TearDown();
        eng::Platform::setDebugBuild(true);
    }

    // The simulated SDK reads this file over its content settings.
    void sdkSettings(const nlohmann::json& doc) { writeFile(dataDir() + "/simulated_sdk.json", doc.dump()); }
    void removeJavaClass() { eng::JavaBridge::unregisterClass(SimulatedPublisherSdk::kClassName); }

    // The bridge on an object named as the SDK's callback target; an empty
    // strategy address gives the defaults at once, without the network.
    OrvikSDKManager* makeBridge(const std::string& strategyUrl = "", const std::string& iconUrl = "") {
        eng::GameObject* go = eng::createObject("OrvikSDKManager");
        go->setActive(false);
        auto* b = go->addComponent<OrvikSDKManager>();
        b->strategyUrl = strategyUrl.empty() ? "none:" : strategyUrl;
        b->iconUrl = iconUrl.empty() ? "none:" : iconUrl;
        go->setActive(true);
        return b;
    }
    // Steps frames (in real time too, for the network) until the strategy is known.
    bool waitForStrategy(OrvikSDKManager* b, float maxSeconds = 3) {
        return waitFor([b] { return b->adsTime.has_value(); }, maxSeconds);
    }
    bool waitFor(const std::function<bool()>& done, float maxSeconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(maxSeconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A bridge whose strategy is known, with changes applied on top of the defaults.
    OrvikSDKManager* readyBridge(const std::function<void(AdsTime&)>& change = {}) {
        OrvikSDKManager* b = makeBridge();
        EXPECT_TRUE(waitForStrategy(b));
        if (change) change(*b->adsTime);
        return b;
    }
    static std::string callback(const std::string& function, const std::string& payload = "") {
        return nlohmann::json{{"function", function}, {"message", payload}, {"position", ""}, {"callbackObj", 0}}.dump();
    }
    static SimulatedPublisherSdk& sdk() { return *SimulatedPublisherSdk::current(); }

private:
    bool devMenu_ = true;
};

}  // namespace test
