// The hero content: models, rifles, the rig prefab and the hero's animator
// graph, played through the real camera.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundControll.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/GameSettingWeapon.h"
#include "game/player/CameraControll.h"
#include "game/player/HeroController.h"
#include "game/player/HeroMeshSwicher.h"
#include "game/player/HeroWeaponSwicher.h"
#include "support/EngineTest.h"

using State = CameraControll::StateOperType;

namespace {

class HeroContent : public test::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        // The weapon table is static and outlives the world, so it is dropped here; otherwise a
        // table loaded by one test would still be there for the next.
        GoogleSheetToJson::weaponConfig.reset();
    }
};

// Builds the resource path from hero n and skin s: heroModel(2, 1) ends in "H_2_1". The tests use
// heroes 1 to 6 with skins 1 to 3.
std::string heroModel(int n, int s) {
    return "prefab/Characters/Level_characters/H_" + std::to_string(n) + "_" + std::to_string(s);
}

}  // namespace

TEST_F(HeroContent, EveryHeroModelLoadsWithItsBonesHatAndTarget) {
    for (int n = 1; n <= 6; ++n)
        for (int s = 1; s <= 3; ++s) {
            SCOPED_TRACE(heroModel(n, s));
            eng::GameObject* model = eng::Resources::loadPrefab(heroModel(n, s));
            // Stops the test at a missing model, since the lines below dereference it.
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->tag(), "Player");
            EXPECT_NE(model->findChild("root/hips/spine1/spine2/chest/neck/head/hat"), nullptr);
            EXPECT_NE(model->findChild("root/hips/spine1/spine2/chest/forShot"), nullptr);
            EXPECT_NE(model->findChild("body"), nullptr);
            eng::Animator* anim = model->getComponent<eng::Animator>();
            ASSERT_NE(anim, nullptr);
            // Parameters are looked up by name, so a renamed one would only show at run time.
            // EXPECT lets the loop go on and list all that are missing.
            for (const char* p : {"ToShot", "ToCover", "ToReload", "dead", "resuraction", "shot", "reload", "reloadSpeed"})
                EXPECT_TRUE(anim->hasParameter(p)) << p;
        }
}

TEST_F(HeroContent, HeroesLookDifferent) {
    // Reads the colour from the loaded prefab itself; no instance is made, so there is nothing to
    // clean up.
    auto coat = [](int n, int s) {
        eng::GameObject* model = eng::Resources::loadPrefab(heroModel(n, s));
        auto* body = model->findChild("body")->getComponent<eng::MeshRenderer>();
        return body->drawColor();
    };
    // n * 3 + s gives each of the 18 models its own number, from 4 for H_1_1 to 21 for H_6_3.
    // Comparing with "less than" takes each pair once and skips a model against itself: H_1_3 is 6
    // and H_2_1 is 7, so that pair is checked in this order only.
    for (int n = 1; n <= 6; ++n)
        for (int s = 1; s <= 3; ++s)
            for (int m = 1; m <= 6; ++m)
                for (int t = 1; t <= 3; ++t)
                    if (n * 3 + s < m * 3 + t) {
                        const eng::Color a = coat(n, s), b = coat(m, t);
                        const bool sameCoat = a.r == b.r && a.g == b.g && a.b == b.b;
                        // Build is taken to follow the hero number alone. Two heroes may therefore
                        // share a coat colour, but two skins of one hero may not.
                        const bool sameBuild = n == m;
                        EXPECT_FALSE(sameCoat && sameBuild) << n << "_" << s << " vs " << m << "_" << t;
                    }
}

TEST_F(HeroContent, SkinSwitchDressesBodyAndHat) {
    // Works on an instance, so the skin change is made on the copy and not on the prefab that
    // other tests load.
    eng::GameObject* model = eng::instantiate(*eng::Resources::loadPrefab(heroModel(2, 1)));
    auto* swicher = model->getComponent<HeroMeshSwicher>();
    ASSERT_NE(swicher, nullptr);
    auto* body = model->findChild("body")->getComponent<eng::MeshRenderer>();
    auto* hat = model->findChild("root/hips/spine1/spine2/chest/neck/head/hat")->getComponent<eng::MeshRenderer>();
    const eng::Color before = body->drawColor();
    const eng::Color hatBefore = hat->drawColor();
    swicher->swich(2);
    // Only the red channel is compared, so skins that differ in green or blue alone would fail
    // here.
    EXPECT_NE(body->drawColor().r, before.r);
    EXPECT_NE(hat->drawColor().r, hatBefore.r);
    // A skin outside the lists changes nothing.
    const eng::Color now = body->drawColor();
    swicher->swich(9);
    EXPECT_EQ(body->drawColor().r, now.r);
}

TEST_F(HeroContent, RifleResourcesFollowTheWeaponIndex) {
    struct Case {
        int weapon;
        const char* resource;
    };
    // The index counts from 0 and the names from 1. Indices 0 to 5 give n_1 to n_6; from 6 on the
    // count starts again with e_1, so 10 gives 10 - 6 + 1 = 5, "e_5". Cases 5 and 6 sit on either
    // side of the change.
    for (Case c : {Case{0, "n_1"}, Case{5, "n_6"}, Case{6, "e_1"}, Case{10, "e_5"}}) {
        SCOPED_TRACE(c.resource);
        const std::string path = HeroWeaponSwicher::rifleResource(c.weapon);
        EXPECT_EQ(path, std::string("prefab/Rifles/Character_rifles/") + c.resource);
        EXPECT_NE(eng::Resources::loadPrefab(path), nullptr);
    }
}

TEST_F(HeroContent, RigPlaysAShotAndReloadsThroughTheHeroGraph) {
    // The weapon table is loaded first, so that it is there when the rig and its hero start up.
    GoogleSheetToJson::weaponConfigLocal();
    eng::createObject("Level_objects");
    eng::GameObject* settings = eng::createObject("settings");
    settings->addComponent<GameSetting>();
    settings->addComponent<GameSettingWeapon>();
    settings->addComponent<SoundControll>();
    eng::GameObject* rig = eng::instantiate(*eng::Resources::loadPrefab("prefab/Player/Hero_rig"));
    ASSERT_NE(rig, nullptr);
    auto* gc = eng::createObject("GameControll")->addComponent<GameControll>();
    // One frame lets the new objects start; gc->hero is read only after it.
    eng::World::get().stepFrames(1);

    auto* hero = dynamic_cast<HeroController*>(gc->hero.get());
    ASSERT_NE(hero, nullptr);
    auto* cam = rig->findChild("operator/Main Camera")->getComponent<CameraControll>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->hero(), hero);
    // The rifle model of the selected weapon sits in the hero's hands.
    eng::GameObject* holder = hero->gameObject().findChild("root/hips/spine1/spine2/chest/shoulder_R/arm_R/hand_R/rifle_holder");
    ASSERT_NE(holder, nullptr);
    std::string models;
    // Joins the names in child order, so an extra, missing or reordered child fails the
    // comparison. The expected text ends in a space because one follows each name.
    for (eng::Transform* child : holder->transform().children()) models += child->gameObject().name() + " ";
    EXPECT_EQ(models, "Bullet_Fire_Riffle n_1(Clone) ");
    EXPECT_NE(holder->findChild("Bullet_Fire_Riffle"), nullptr);

    // Empty the magazine, then let the reload animation refill it.
    const int magazine = hero->countAmo();
    // One pass fires one cartridge: press, zoom until aiming, release to shoot, then wait until
    // the camera is back in idle. The size is read beforehand because countAmo() falls with the
    // shots.
    for (int shot = 0; shot < magazine; ++shot) {
        eng::Input::pressTouch(0, {640, 360});
        eng::World::get().stepFrames(1);
        cam->gunGoToShot();
        // The waits are capped at 200 frames, so a camera that gets stuck leads to a failed check
        // below and not to an endless loop.
        for (int i = 0; i < 200 && cam->operState != State::aiming; ++i) eng::World::get().stepFrames(1);
        eng::Input::releaseTouch(0);
        eng::World::get().stepFrames(2);
        for (int i = 0; i < 200 && cam->operState != State::idle; ++i) eng::World::get().stepFrames(1);
    }
    EXPECT_TRUE(hero->IsEmptyAmo());
    eng::World::get().stepFrames(10);  // past the blend into the reload
    eng::Animator* anim = hero->getComponent<eng::Animator>();
    EXPECT_EQ(anim->currentStateName(), "reload");
    EXPECT_TRUE(cam->isReload());
    // Time enough for the reload to play out. The test refills nothing itself, so the full
    // magazine has to come from the reload.
    eng::World::get().stepSeconds(1.5f);
    EXPECT_EQ(hero->countAmo(), magazine);
    EXPECT_FALSE(cam->isReload());
    EXPECT_EQ(anim->currentStateName(), "cover");
}
