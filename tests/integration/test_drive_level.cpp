// The drive levels: the hero rides his car round the ring with the level
// controller aboard, facing back with his gun; the chase cars follow him at
// their distance; their riders come into the gun's reach from the moving
// car and shoot back only through the hero's sight box.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/dev/AutoplayBot.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/CameraControllFPS.h"
#include "game/vehicles/BanditCar.h"
#include "game/vehicles/CarForCity_v2.h"
#include "support/EngineTest.h"

namespace {

class DriveLevel : public test::EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam()));
        frames(2);
        gc = GameControll::gameControll.get();
        ASSERT_TRUE(gc);
        heroCar = dynamic_cast<CarForCity_v2*>(gc->CarHero());
        ASSERT_TRUE(heroCar);
        gun = eng::Camera::main()->getComponent<CameraControllFPS>();
        ASSERT_TRUE(gun);
        for (CarForCity_v2* c : enemy()->getComponentsInChildren<CarForCity_v2>()) chase.push_back(c);
        for (BanditCar* r : enemy()->getComponentsInChildren<BanditCar>(true)) riders.push_back(r->getComponent<BanditBase>());
    }
    static eng::GameObject* enemy() { return eng::GameObject::find("Level_objects")->findChild("enemy"); }
    GameControll* gc = nullptr;
    CarForCity_v2* heroCar = nullptr;
    CameraControllFPS* gun = nullptr;
    std::vector<CarForCity_v2*> chase;
    std::vector<BanditBase*> riders;
};

// One ride of a dozen seconds: the car moves with the gun aboard, the chase
// cars settle behind it at their distances, every rider comes into the gun's
// reach at some moment, and the passengers shoot back.
TEST_P(DriveLevel, TheHeroRidesWithTheGunAndTheChaseCarsFollowIntoHisReach) {
    EXPECT_EQ(gc->levelType(), "drive");
    EXPECT_TRUE(gc->isTommyGanLevel);
    EXPECT_TRUE(heroCar->isHeroCar());
    EXPECT_TRUE(gun->transform().isChildOf(heroCar->transform()));
    EXPECT_NEAR(gc->transform().localPosition().y, -1.0f, 1e-3f) << "lowered until the first tap";
    EXPECT_GE(chase.size(), 2u);
    EXPECT_EQ(riders.size(), 2 * chase.size());
    ASSERT_TRUE(GameSetting::gameSetting);
    const GameSetting* s = GameSetting::gameSetting.get();
    const eng::Vec3 start = heroCar->transform().position();
    std::map<BanditBase*, bool> seen;
    bot::BotSight sight;
    for (int step = 0; step < 24; ++step) {
        seconds(0.5f);
        const eng::Vec3 eye = gun->transform().position();
        const eng::Transform* frame = gun->operatorObject()->transform().parent();
        for (BanditBase* b : riders) {
            const eng::Vec3 to = bot::BotSight::aimPoint(*b) - eye;
            const float d = glm::length(to);
            bot::LookAngles a = bot::anglesOf(to / d, frame);
            if (a.yaw >= s->limitLEFT && a.yaw <= s->limitRIGHT && d < 60 &&
                sight.lineOfFire(eye, to / d, d, nullptr) == bot::LineOfFire::clear)
                seen[b] = true;
        }
    }
    EXPECT_GT(glm::length(heroCar->transform().position() - start), 40.0f) << "the car drives, the gun along";
    for (CarForCity_v2* c : chase) {
        const eng::Vec3 back = c->transform().position() - heroCar->transform().position();
        EXPECT_NEAR(glm::length(back), c->distToHeroCar + 1.5f, 6.0f) << c->gameObject().name();
        EXPECT_LT(glm::dot(back, heroCar->transform().forward()), 0.0f) << c->gameObject().name() << " behind him";
    }
    int shots = 0;
    for (BanditBase* b : riders) {
        shots += b->getComponent<BanditCar>()->shotsFired();
        EXPECT_TRUE(seen[b]) << b->transform().parent()->parent()->parent()->gameObject().name() << "/" << b->gameObject().name();
    }
    // The first level's two cars ride close enough to shoot back within the ride.
    if (GetParam() == "level_14") EXPECT_GT(shots, 0) << "through the hero's sight box";
}

TEST_P(DriveLevel, TheFirstShotLiftsTheControllerBackUp) {
    eng::GameObject* bot = eng::createObject("AutoplayBot");
    AutoplayBot* player = bot->addComponent<AutoplayBot>();
    for (int i = 0; i < 600 && player->shots() == 0; ++i) frames(1);
    ASSERT_GT(player->shots(), 0);
    seconds(1);
    EXPECT_NEAR(gc->transform().localPosition().y, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drive, DriveLevel, ::testing::Values("level_14", "level_23", "level_28", "level_38", "level_47", "level_52"), [](const auto& info) { return info.param; });

}  // namespace
