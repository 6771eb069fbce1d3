// The autoplay bot alone in the levels with cars, each from a save placed at
// it: the getaway-car level and the drive levels. It must win at the first
// try, with the cars' riders among the dead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/actors/BanditBase.h"
#include "game/core/AnalyticsSink.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "game/dev/AutoplayBot.h"
#include "game/vehicles/BanditCar.h"
#include "support/EngineTest.h"
#include "ReleaseEvents.h"

namespace {

struct CarLevel {
    const char* scene;
    int contract;
    int level;  // the save's global level that loads the scene
    int riders;  // bandits seated in cars at the start
};

class AutoplayCars : public test::ReleaseEventsTest, public ::testing::WithParamInterface<CarLevel> {};

constexpr float kPlayerMinutes = 3;

TEST_P(AutoplayCars, TheBotWinsFromASavePlacedAtTheLevel) {
    const CarLevel& c = GetParam();
    Save s;
    s.currConstact = c.contract;
    s.currLevel = c.level;
    s.money = 500;
    ASSERT_TRUE(SaveFile::write(s));
    eng::GameObject* go = eng::createObject("AutoplayBot");
    go->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(go);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(c.scene));
    ASSERT_EQ(eng::SceneManager::activeSceneName(), c.scene);

    std::vector<eng::Ref<BanditBase>> riders;
    for (BanditCar* seat : eng::GameObject::find("Level_objects")->findChild("enemy")->getComponentsInChildren<BanditCar>(true))
        riders.emplace_back(seat->getComponent<BanditBase>());
    EXPECT_EQ(int(riders.size()), c.riders);

    for (int frame = 0; frame < int(kPlayerMinutes * 3600) && sink_->results().empty(); ++frame) frames(1);
    RecordProperty("simulated_seconds", std::to_string(int(eng::Time::time())));
    ASSERT_EQ(sink_->results(), std::vector<std::string>{"win"}) << "played " << eng::Time::time() << " s";
    for (auto& r : riders) EXPECT_TRUE(!r || r->IsDead());
}

// The later drive levels are played by the campaign's per-level run.
INSTANTIATE_TEST_SUITE_P(Cars, AutoplayCars, ::testing::Values(CarLevel{"level_6", 2, 7, 2}, CarLevel{"level_14", 3, 17, 4}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
