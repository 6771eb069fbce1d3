// The shipped HUD in the shipped levels, driven through the real input path:
// the hero's health bar, lifting the finger over the scope's X, the rifle's
// smoke, a flying key's size, and the boss window's single payment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/player/CameraControll.h"
#include "game/player/HeroController.h"
#include "game/player/SmoleRiffle.h"
#include "game/ui/level/MainUI.h"
#include "support/EngineTest.h"

namespace {

using State = CameraControll::StateOperType;

// Each test calls load() before any other helper: hero(), ui() and centre() go through gc and hud,
// which are null until load() has filled them.
class HudInPlay : public test::EngineTest {
protected:
    // The record is written before the scene loads, so the level starts from this level and
    // contract with every other field at its default. The two frames run before the singletons are
    // taken.
    void load(const std::string& scene, int level = 1, int contract = 1) {
        Save s;
        s.currConstact = contract;
        s.currLevel = level;
        ASSERT_TRUE(SaveFile::write(s));
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
        frames(2);
        gc = GameControll::gameControll.get();
        hud = MainUI::mainUI.get();
        ASSERT_TRUE(gc && hud);
    }
    // Null when the level's hero is of another type; the tests dereference the result unchecked.
    HeroController* hero() const { return dynamic_cast<HeroController*>(gc->hero.get()); }
    CameraControll* rifle() const {
        eng::Camera* cam = eng::Camera::main();
        return cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
    }
    eng::GameObject* ui(const std::string& path) const { return hud->gameObject().findChild(path); }
    // The path must name an existing element with a RectTransform: the cast is to a reference and
    // throws on any other transform. The result is a screen point that can go straight to Input.
    eng::Vec2 centre(const std::string& path) const {
        return dynamic_cast<eng::RectTransform&>(ui(path)->transform()).screenRect().center();
    }
    // Counts 60 frames to the second, so a limit of 5 allows 300 frames. The condition is tested
    // before each frame and once more after the last, so one that already holds runs no frame, and
    // it should have no side effects.
    bool runUntil(const std::function<bool()>& condition, float seconds) {
        for (int i = 0, n = int(seconds * 60); i < n && !condition(); ++i) frames(1);
        return condition();
    }
    // A finger on the shoot button until the rifle looks through the scope.
    void aim() {
        // Touch 0 is still down when this returns; the caller decides where and when it lifts.
        eng::Input::pressTouch(0, centre("SHOT_Button"));
        ASSERT_TRUE(runUntil([&] { return rifle()->operState == State::aiming; }, 5));
    }
    // Borrowed from the singletons by load(), never freed here.
    GameControll* gc = nullptr;
    MainUI* hud = nullptr;
};

TEST_F(HudInPlay, TheHealthBarShowsInCoverAndDrainsAfterAHit) {
    load("level_1");
    aim();  // the first tap leaves the lobby for the shooting HUD
    eng::Input::releaseTouch(0);
    ASSERT_TRUE(runUntil([&] { return rifle()->operState == State::idle; }, 5));
    eng::GameObject* health = ui("SHOT_window/Health");
    ASSERT_NE(health, nullptr);
    EXPECT_TRUE(health->activeInHierarchy()) << "on screen in cover";
    auto* red = health->findChild("Mask_red")->getComponent<eng::Image>();
    auto* orange = health->findChild("Mask_orange")->getComponent<eng::Image>();
    EXPECT_FLOAT_EQ(red->fillAmount, 1.0f);

    hero()->setDamage(nullptr, true);
    frames(1);
    EXPECT_LT(red->fillAmount, 1.0f) << "the hit shows at once";
    // Sampled one frame after the hit, as the starting point the orange fill must drop below
    // during the next two seconds.
    const float trailing = orange->fillAmount;
    seconds(2);
    EXPECT_LT(orange->fillAmount, trailing) << "the trailing fill drains after it";
    EXPECT_NEAR(orange->fillAmount, red->fillAmount, 0.02f);
}

TEST_F(HudInPlay, LiftingTheFingerOverTheScopesXKeepsTheCartridge) {
    load("level_1");
    aim();
    const int ammo = hero()->countAmo();
    // The same touch slides without lifting, and two frames pass so that the move is processed
    // before the release.
    eng::Input::moveTouch(0, centre("Scope/Exit"));
    frames(2);
    eng::Input::releaseTouch(0);
    // Half a second, so that a shot fired late would still show in the count.
    frames(30);
    EXPECT_EQ(hero()->countAmo(), ammo) << "nothing was fired";
    EXPECT_EQ(rifle()->operState, State::aiming) << "the rifle stays in the scope";
    EXPECT_TRUE(ui("Scope")->activeInHierarchy()) << "and the scope stays on screen";

    // A new touch away from the X fires again when it lifts.
    eng::Input::pressTouch(0, centre("SHOT_Button"));
    frames(5);
    eng::Input::releaseTouch(0);
    frames(5);
    // Exactly one cartridge less than before the cancelled lift, so this also shows that the
    // cancel does not block the next shot.
    EXPECT_EQ(hero()->countAmo(), ammo - 1);
}

TEST_F(HudInPlay, TheRifleSmokesAfterAShot) {
    load("level_1");
    std::vector<SmoleRiffle*> smokes = eng::findObjectsOfType<SmoleRiffle>();
    ASSERT_FALSE(smokes.empty()) << "the hero's rifle carries its smoke";
    auto* smoke = smokes.front()->gameObject().getComponent<eng::ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    // Checked before aiming, so that smoke seen later can only have started after this point.
    EXPECT_FALSE(smoke->isPlaying());
    aim();
    eng::Input::releaseTouch(0);
    frames(3);
    EXPECT_TRUE(smoke->isPlaying()) << "the hero the level plays with fired";
}

TEST_F(HudInPlay, AFlyingKeyStaysKeySizedOnItsWayToTheCounter) {
    load("level_1");
    eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Drop/Key_Fly");
    ASSERT_NE(prefab, nullptr);
    eng::GameObject* key = eng::instantiate(*prefab, eng::Vec3(0, 5, 20), eng::Quat(1, 0, 0, 0));
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    float largest = 0;
    // At most 90 frames. The flight may end sooner, by the key being destroyed or its model
    // hidden; the largest size seen until then is kept.
    for (int i = 0; i < 90 && key && !key->destroyed(); ++i) {
        frames(1);
        eng::GameObject* model = key->findChild("Key");
        if (!model || !model->activeInHierarchy()) break;
        // The key's height on screen, from the top of its bow to the foot of its shaft.
        const eng::Vec3 top = cam->worldToScreenPoint(model->findChild("bow")->transform().position() +
                                                      model->transform().up() * 0.05f);
        const eng::Vec3 foot = cam->worldToScreenPoint(model->findChild("shaft")->transform().position() -
                                                       model->transform().up() * 0.08f);
        // Dropping the depth leaves a distance in screen pixels, which holds however the key is
        // turned.
        largest = std::max(largest, glm::length(eng::Vec2(top) - eng::Vec2(foot)));
    }
    // Also catches a loop that measured nothing, since largest would still be 0.
    EXPECT_GT(largest, 20.0f) << "the key is seen";
    // On a screen 1000 pixels high the limit is 300. The max keeps the limit above zero if the
    // screen reports no height.
    EXPECT_LT(largest, 0.3f * float(std::max(1, eng::Screen::height()))) << "and never fills the screen";
}

TEST_F(HudInPlay, TheBossWindowPaysOnceAndOffersTheWayOnOnlyAfterPaying) {
    load("level_4", 5, 2);  // as the boss win leaves the record: the next contract's first level
    hud->swichWinWindowsBoss();
    eng::GameObject* window = ui("VICTORY_BOSS_window");
    window->setActive(true);
    frames(2);
    EXPECT_FALSE(ui("VICTORY_BOSS_window/NEXT_Button")->activeSelf()) << "no way on before the reward";
    // Money is compared through the saved record, not the counter on screen, so a reward that is
    // only displayed does not count.
    const int before = SaveFile::read().money;
    auto* open = ui("VICTORY_BOSS_window/OPEN_Button")->getComponent<eng::Button>();
    open->press();
    seconds(3);
    const int paid = SaveFile::read().money - before;
    EXPECT_GT(paid, 0);
    open->press();
    seconds(3);
    // Measured from the same starting sum as the first press: with 500 before and 700 after, paid
    // is 200 and must still be 200 here.
    EXPECT_EQ(SaveFile::read().money - before, paid) << "a second press pays nothing";
    EXPECT_TRUE(ui("VICTORY_BOSS_window/NEXT_Button")->activeSelf()) << "the way on after the reward";
}

}  // namespace
