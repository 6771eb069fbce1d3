// The autoplay bot in the first gun level: from a save placed at level 7 it
// holds the trigger, drags onto the bandits, lets go to reload, wins, and
// collects the plain reward on the gun-level win window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/AnalyticsSink.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "game/dev/AutoplayBot.h"
#include "game/player/CameraControllFPS.h"
#include "game/player/HeroController.h"
#include "support/EngineTest.h"

namespace {

// Records how each level ended and runs one level in simulated frames until the saved money moves.
// The sink picks the result text out of every level_finish event, and the fixture installs it for
// the length of the test. The test writes a save first, adds the bot, loads the scene, then steps
// frame by frame while it watches the gun and the hero. Its checks join the recorded result with
// the save file read back at the end.
class FinishSink : public AnalyticsSink {
public:
    void send(const std::string& name, const AnalyticsParams& params, bool) override {
        if (name != "level_finish") return;
        for (const auto& p : params)
            if (p.key == "result" && std::holds_alternative<std::string>(p.value))
                results.push_back(std::get<std::string>(p.value));
    }
    std::vector<std::string> results;
};

constexpr float kPlayerMinutes = 2;

class AutoplayGun : public test::EngineTest {
protected:
    // The build flag and the sink are set through static calls and would outlast the test, so
    // TearDown undoes both, in reverse order, before the base class tears down.
    void SetUp() override {
        EngineTest::SetUp();
        eng::Platform::setDebugBuild(false);
        StaticFunction::setAnalyticsSink(sink_);
    }
    void TearDown() override {
        StaticFunction::setAnalyticsSink(nullptr);
        eng::Platform::setDebugBuild(true);
        EngineTest::TearDown();
    }
    std::shared_ptr<FinishSink> sink_ = std::make_shared<FinishSink>();
};

TEST_F(AutoplayGun, WinsLevelSevenFromASavePlacedAtIt) {
    Save s;
    s.currConstact = 2;
    // The save counts levels across contracts: the first contract takes 1 to 4, so 8 is the fourth
    // level of contract 2, which is why the reward is looked up below as (2, 4).
    s.currLevel = 8;
    s.money = 500;
    ASSERT_TRUE(SaveFile::write(s));
    eng::GameObject* go = eng::createObject("AutoplayBot");
    AutoplayBot* bot = go->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(go);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_7"));

    int reloads = 0, heroHp = -1;
    bool wasReloading = false;
    int money = s.money;
    // Winning is not enough to leave the loop: the file is read once a result exists, and only a
    // changed balance ends it. Otherwise it stops after 2 * 3600 = 7200 frames.
    for (int frame = 0; frame < int(kPlayerMinutes * 3600) && money == s.money; ++frame) {
        frames(1);
        if (auto* gun = eng::Camera::main() ? eng::Camera::main()->getComponent<CameraControllFPS>() : nullptr) {
            // Counts the change from not reloading to reloading, so a reload lasting 40 frames
            // adds one, not 40.
            if (gun->isReload() && !wasReloading) ++reloads;
            wasReloading = gun->isReload();
            if (HeroController* h = gun->hero()) {
                // The first reading replaces the -1 marker and becomes the value that every later
                // frame must match.
                if (heroHp < 0) heroHp = h->currHP();
                EXPECT_EQ(h->currHP(), heroHp) << "the gun-level hero loses no health";
            }
        }
        if (!sink_->results.empty()) money = SaveFile::read().money;
    }
    const float played = eng::Time::time();
    RecordProperty("simulated_seconds", std::to_string(int(played)));

    ASSERT_EQ(sink_->results, std::vector<std::string>{"win"}) << "played " << played << " s";
    Save after = SaveFile::read();
    const int reward = std::stoi(StaticFunction::getLvlRevard(2, 4));
    EXPECT_EQ(after.money, s.money + reward) << "the plain button pays the level reward";
    EXPECT_EQ(after.currLevel, 9);
    EXPECT_EQ(after.currStarCops, s.currStarCops) << "a gun level leaves the wanted level alone";
    EXPECT_GT(bot->shots(), 0);
    EXPECT_GE(reloads, 1) << "a street fight empties at least one magazine";
}

}  // namespace
