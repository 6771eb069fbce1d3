/*
 * Assembles the level object by object and then plays it by injecting touches and stepping frames.
 * SetUp installs a default weapon table; a test may replace it with useWeapon or write a save with
 * store, and then calls build. The accessors and the aiming helpers rely on pointers that build
 * fills in, so they come after it. Input helpers act on touch 0 and step frames themselves, so a
 * test sees the result as soon as they return.
 */
#include "RifleLevel.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundControll.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/GameSettingWeapon.h"
#include "game/core/SaveFile.h"
#include "game/player/CameraShake.h"
#include "game/player/HeroBulet.h"
#include "game/player/HeroController.h"
#include "game/props/ShellGenerator.h"
#include "game/player/HeroHealBar.h"
#include "game/ui/level/MainUI.h"
#include "engine/ui/Image.h"

namespace test {

void RifleLevel::SetUp() {
    EngineTest::SetUp();
    useWeapon(WeaponRow{});
}

void RifleLevel::TearDown() {
    EngineTest::TearDown();
    // The weapon table is process-wide and would otherwise stay loaded for the next test.
    GoogleSheetToJson::weaponConfig.reset();
}

// Builds eleven rows with the ids "0" to "10" and the same four values, so the result does not
// depend on which of these weapons the level picks. The table is replaced as a whole, so no cell
// of an earlier one remains.
void RifleLevel::useWeapon(const WeaponRow& row) {
    auto table = std::make_shared<WeaponConfig>();
    for (int i = 0; i < 11; ++i) {
        WeaponConfigs w;
        w.weaponId = std::to_string(i);
        w.damage = row.damage;
        w.zoom = row.zoom;
        w.sens = row.sens;
        w.ammo = row.ammo;
        table->weapons.push_back(w);
    }
    GoogleSheetToJson::weaponConfig = table;
}

// A failed write marks the test as failed but returns from this helper alone; the calling test
// goes on.
void RifleLevel::store(const Save& save) { ASSERT_TRUE(SaveFile::write(save)); }

// Creates the objects in order: settings, rig and hero, level controller, HUD, and last the
// camera's own components. Call it after useWeapon and store so that the first frame already runs
// with their data.
void RifleLevel::build() {
    eng::createObject("Level_objects");
    eng::GameObject* settings = eng::createObject("settings");
    settings->addComponent<GameSetting>();
    settings->addComponent<GameSettingWeapon>();
    settings->addComponent<SoundControll>();

    // The rig: operator with the camera, the scope helper 25 units ahead, and
    // the hero's place with the hero and its shells.
    rig_ = eng::createObject("HeroRig");
    rig_->transform().setPosition({0, 10, 0});
    eng::GameObject* op = eng::createObject("operator", &rig_->transform());
    eng::GameObject* camera = eng::createObject("Main Camera", &op->transform());
    camera->setTag("MainCamera");
    camera->addComponent<eng::Camera>()->fieldOfView = 60;
    eng::GameObject* helper = eng::createObject("fovHelper", &op->transform());
    helper->transform().setLocalPosition({0, 0, 25});
    eng::GameObject* place = eng::createObject("heroPlace", &rig_->transform());
    place->transform().setLocalPosition({0.5f, -1.5f, -1});
    eng::GameObject* heroObject = eng::createObject("Hero", &place->transform());
    heroObject->setTag("Player");
    heroObject->setLayer(30);
    heroObject->addComponent<HeroController>();
    eng::GameObject* shells = eng::createObject("shellCont", &place->transform());
    shells->addComponent<ShellGenerator>();

    eng::GameObject* gcObject = eng::createObject("GameControll");
    gc_ = gcObject->addComponent<GameControll>();

    eng::GameObject* canvas = eng::createObject("Canvas");
    canvas->setLayer(5);
    // The canvas stays inactive while its parts are made and MainUI's fields are filled, and is
    // switched on after that, so MainUI goes active with its references set.
    canvas->setActive(false);
    // Makes a HUD object on layer 5, directly under the canvas unless another parent is given.
    auto part = [canvas](const char* name, eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::createObject(name, &(parent ? parent : canvas)->transform());
        go->setLayer(5);
        return go;
    };
    eng::GameObject* scope = part("scope");
    part("Exit", scope);
    scope->setActive(false);
    eng::GameObject* shotWindows = part("shotWindows");
    eng::GameObject* health = part("Health", shotWindows);
    // The three bars exist, with their images set to Filled, before HeroHealBar is added to their
    // parent.
    for (const char* fill : {"Mask_orange", "Mask_red", "Mask_armor"})
        part(fill, health)->addComponent<eng::Image>()->type = eng::Image::Type::Filled;
    health->addComponent<HeroHealBar>();
    eng::GameObject* reloadBar = part("reloadBar");
    reloadBar->setActive(false);
    hud_ = canvas->addComponent<MainUI>();
    hud_->scope = scope;
    hud_->options = part("options");
    hud_->shotWindows = shotWindows;
    hud_->reloadBar = reloadBar;
    canvas->setActive(true);

    camera->addComponent<CameraShake>();
    // Added last, when the controller, the hero and the HUD are already in the world.
    cam_ = camera->addComponent<CameraControll>();
    // The hero is never handed to the controller here; hero() reads it from there once the level
    // has started running.
    frames(1);
}

// Call after build, while the controller holds a HeroController; the result of the cast is
// dereferenced directly.
HeroController& RifleLevel::hero() const { return *dynamic_cast<HeroController*>(gc_->hero.get()); }

void RifleLevel::press(eng::Vec2 at) {
    eng::Input::pressTouch(0, at);
    frames(1);
}

void RifleLevel::moveTo(eng::Vec2 at) {
    eng::Input::moveTouch(0, at);
    frames(1);
}

void RifleLevel::lift() {
    // The touch is still listed, as ended, on the frame after the release.
    eng::Input::releaseTouch(0);
    // The first frame still sees the touch as ended, and on the second it is gone, so a press that
    // follows counts as a new one.
    frames(2);
}

// The finger stays down on return, so a test that wants it up calls lift. A result of 600 means
// the default limit was used up.
int RifleLevel::aim() {
    press();
    cam().gunGoToShot();
    return stepUntil(CameraControll::StateOperType::aiming);
}

// The state is checked before each frame, so 0 means it was already reached. When the limit runs
// out the result equals the limit, and the caller has to look at operState to know whether the
// state came.
int RifleLevel::stepUntil(CameraControll::StateOperType state, int limit) {
    int n = 0;
    while (cam().operState != state && n < limit) {
        frames(1);
        ++n;
    }
    return n;
}

// Visits active objects and keeps the bullets that report flying, so inactive ones are passed
// over. The world keeps ownership; take a new list after stepping frames.
std::vector<HeroBulet*> RifleLevel::flyingBullets() {
    std::vector<HeroBulet*> out;
    eng::World::get().forEachActive([&](eng::GameObject& g) {
        if (auto* b = g.getComponent<HeroBulet>(); b && b->flying()) out.push_back(b);
    });
    return out;
}

}  // namespace test
