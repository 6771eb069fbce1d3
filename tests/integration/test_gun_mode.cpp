// The first-person gun on the shipped level 7: the tommy-gun rig, its
// animator graph and the HUD, driven through the shoot button with injected
// touches, and the gun-level win window with its swinging needle.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/WindowsCrash.h"
#include "game/player/CameraControllFPS.h"
#include "game/player/HeroController.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/VicrotyUIFPS.h"
#include "game/vehicles/CarCityBezier.h"
#include "game/vehicles/CarIdle.h"
#include "support/EngineTest.h"

using Gun = CameraControllFPS::StateOperType;

namespace {

// The full magazine from which shotsFired() counts down, so it must match the ammunition the hero
// starts with. The tests below work in two ways: some hold the on-screen button and let frames
// pass, so that input, animator and reload all take part, while others call shot() directly to
// examine single rays without waiting for the animation.
constexpr int kMagazine = 50;

// Holds the loaded level and the helpers for pressing, aiming and placing targets. The pointers
// belong to the scene and are fetched afresh for each test.
class GunLevel : public test::EngineTest {
protected:
    // Contract 2, its fourth level: global level 8 is the scene "level_7".
    void SetUp() override {
        EngineTest::SetUp();
        Save s;
        s.currConstact = 2;
        s.currLevel = 8;
        s.money = 1000;
        // Written before the scene loads, so that whatever reads the save at start-up finds this
        // contract, level and money.
        ASSERT_TRUE(SaveFile::write(s));
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_7"));
        frames(2);
        gc = GameControll::gameControll.get();
        ASSERT_TRUE(gc);
        gun = eng::Camera::main()->getComponent<CameraControllFPS>();
        ASSERT_TRUE(gun) << "the main camera of a gun level carries the gun";
        hero = gun->hero();
        ASSERT_TRUE(hero);
        hud = MainUI::mainUI.get();
        ASSERT_TRUE(hud);
    }

    eng::Vec2 shootButton() const {
        auto* rect = hud->gameObject().findChild("SHOT_Button")->getComponent<eng::RectTransform>();
        return rect->screenRect().center();
    }
    // The touch stays down over all later frames until letGo() or an explicit release; the one
    // frame here lets the press be handled.
    void holdTrigger() {
        eng::Input::pressTouch(0, shootButton());
        frames(1);
    }
    void letGo() {
        eng::Input::releaseTouch(0);
        frames(2);
    }
    float fov() const { return gun->getComponent<eng::Camera>()->fieldOfView; }
    // Holds only within one magazine: 30 cartridges left means 20 shots, but a reload brings the
    // result back to 0.
    int shotsFired() const { return kMagazine - hero->countAmo(); }
    // A missing path counts as not shown, and so does an object whose parent is hidden.
    bool shown(const std::string& path) const {
        eng::GameObject* g = hud->gameObject().findChild(path);
        return g && g->activeInHierarchy();
    }

    // Turns the gun's rig to look at a point, as a drag would.
    void lookAt(const eng::Vec3& point) {
        // Sets the rotation directly, without touch input, and takes effect at once, so a test can
        // call shot() on the next line. The direction starts at the gun camera, although it is the
        // rig that turns.
        eng::Transform& rig = gun->operatorObject()->transform();
        rig.setRotation(eng::math::lookRotation(point - gun->transform().position()));
    }
    // Lifts the whole rig into the empty sky above the street, for targets of its own.
    void toTheSky() {
        // The parent is moved and the rig's own rotation reset, which leaves the gun level and
        // looking straight ahead. Zero spread then makes shots repeatable, so a target on the line
        // is hit by the first one.
        eng::Transform* root = gun->operatorObject()->transform().parent();
        root->setPosition(root->position() + eng::Vec3(0, 60, 0));
        gun->operatorObject()->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
        GameSetting::gameSetting->tommiGunSpereadX = 0;
        GameSetting::gameSetting->tommiGunSpereadY = 0;
    }
    // Measures along world +Z, not along the current aim, so it suits the pose that toTheSky()
    // leaves.
    eng::Vec3 ahead(float metres) const { return gun->transform().position() + eng::Vec3(0, 0, metres); }

    // A snapshot: a bandit shot dead while a caller walks the list stays in it until the next
    // call.
    std::vector<BanditBase*> livingBandits() const {
        std::vector<BanditBase*> out;
        for (BanditBase* b : eng::GameObject::find("Level_objects")->findChild("enemy")->getComponentsInChildren<BanditBase>())
            if (!b->IsDead()) out.push_back(b);
        return out;
    }
    // Aims at the spine bone, which follows the animation; a figure without that bone is taken at
    // 1.3 m above its origin.
    static eng::Vec3 chest(const BanditBase& b) {
        if (eng::GameObject* s = b.gameObject().findChild("root/hips/spine1/spine2")) return s->transform().position();
        return b.transform().position() + eng::Vec3(0, 1.3f, 0);
    }

    GameControll* gc = nullptr;
    CameraControllFPS* gun = nullptr;
    HeroController* hero = nullptr;
    MainUI* hud = nullptr;
};

TEST_F(GunLevel, HoldingTheButtonFiresAtTheAnimationRateOneCartridgePerShot) {
    ASSERT_EQ(hero->countAmo(), kMagazine);
    holdTrigger();
    EXPECT_EQ(gun->operState, Gun::shot);
    // At 60 frames a second this is two seconds, so a 0.1 s clip gives 20 shots, with one either
    // way for where the first and last pass fall.
    frames(120);
    // The firing clip is 0.1 s long and calls the hero once per pass.
    EXPECT_NEAR(shotsFired(), 20, 1);
    EXPECT_EQ(hud->gameObject().findChild("SHOT_window/Bullets_cont_fps")->getComponent<eng::Text>()->text,
              std::to_string(hero->countAmo()));
    letGo();
    EXPECT_EQ(gun->operState, Gun::idle);
    // Read after letGo() has run its two frames, so a shot already under way at the release is not
    // held against the gun.
    const int afterRelease = shotsFired();
    frames(60);
    EXPECT_EQ(shotsFired(), afterRelease) << "no shots once the finger is off";
}

// Calls shot() directly and recovers the random offset from the direction of the tracer.
TEST_F(GunLevel, EachShotCastsOneRayWithinTheSpread) {
    struct Case {
        float spreadX, spreadY;
    };
    for (Case c : {Case{0.3f, 0.3f}, Case{0.0f, 0.6f}}) {
        SCOPED_TRACE(std::to_string(c.spreadX) + " x " + std::to_string(c.spreadY));
        GameSetting::gameSetting->tommiGunSpereadX = c.spreadX;
        GameSetting::gameSetting->tommiGunSpereadY = c.spreadY;
        float maxX = 0, maxY = 0;
        for (int i = 0; i < 40; ++i) {
            const eng::Vec3 f = gun->transform().forward();
            gun->shot();
            // The tracer flies along d = 50 (f.x + sx, f.y + sy, f.z).
            const eng::Vec3 d = gun->trail(i % 2 == 0 ? 0 : 1)->transform().forward();
            // The tracer's forward is a unit vector, so its length hides the offset. Scaling it
            // until its z equals f.z undoes that, and subtracting f leaves (sx, sy, 0). A spread
            // of 0.3 must then stay within 0.03, and 0.6 within 0.06. This needs a gun that does
            // not look square across the z axis.
            const eng::Vec3 off = d * (f.z / d.z) - f;
            EXPECT_NEAR(off.z, 0, 1e-4);
            EXPECT_LE(std::fabs(off.x), c.spreadX / 10 + 1e-4);
            EXPECT_LE(std::fabs(off.y), c.spreadY / 10 + 1e-4);
            maxX = std::max(maxX, std::fabs(off.x));
            maxY = std::max(maxY, std::fabs(off.y));
        }
        // At least one of the 40 shots must pass half the bound, 0.015 for a spread of 0.3. The
        // small slack lets the case with no sideways spread pass, where the largest offset may be
        // exactly 0.
        EXPECT_GT(maxX, c.spreadX / 20 - 1e-6) << "the spread is used, not only its bound";
        EXPECT_GT(maxY, c.spreadY / 20);
        frames(1);
    }
    // Direct calls do not stop at an empty magazine: 80 shots from 50 cartridges leave countAmo()
    // at -30.
    EXPECT_EQ(shotsFired(), 80);
}

TEST_F(GunLevel, FieldOfViewNarrowsWhileFiringAndReturnsTo26) {
    // A start value unlike both targets shows that the gun goes to fixed values and does not
    // restore what it found.
    gun->getComponent<eng::Camera>()->fieldOfView = 50;
    holdTrigger();
    // Each change of view must be finished within 24 frames, or 0.4 s.
    frames(24);
    EXPECT_NEAR(fov(), GameSetting::gameSetting->tommiGunFov, 1e-3);
    letGo();
    frames(24);
    EXPECT_NEAR(fov(), 26.0f, 1e-3) << "back to 26, not to the 50 the level started with";
}

TEST_F(GunLevel, AnEmptyMagazineReloadsAndFiringResumesWhileTheFingerStaysDown) {
    holdTrigger();
    // Fifty shots at 0.1 s take about five seconds, so the limit of 600 frames, ten seconds, ends
    // the wait only if no reload comes.
    int n = 0;
    while (!gun->isReload() && n++ < 600) frames(1);
    ASSERT_TRUE(gun->isReload());
    EXPECT_EQ(hero->countAmo(), 0);
    EXPECT_EQ(gun->operState, Gun::idle);
    EXPECT_TRUE(hud->reloadBar->activeSelf());
    frames(20);
    EXPECT_EQ(hero->countAmo(), 0) << "no shots during the reload";
    n = 0;
    while (gun->isReload() && n++ < 600) frames(1);
    ASSERT_FALSE(gun->isReload());
    EXPECT_EQ(gun->operState, Gun::shot) << "the finger is still down";
    EXPECT_FALSE(hud->reloadBar->activeSelf());
    // Half a second is about five shots. A count between 0 and the full magazine shows both that
    // the hero was refilled and that firing went on.
    frames(30);
    EXPECT_GT(shotsFired(), 0);
    EXPECT_LT(shotsFired(), kMagazine);
}

// Here the finger lifts while the gun cannot fire, so the release must still count once the reload
// ends. A full magazine at the end proves that no stray shot followed.
TEST_F(GunLevel, ReleasingDuringTheReloadLeavesTheGunIdleAfterIt) {
    holdTrigger();
    int n = 0;
    while (!gun->isReload() && n++ < 600) frames(1);
    letGo();
    n = 0;
    while (gun->isReload() && n++ < 600) frames(1);
    frames(2);
    EXPECT_EQ(gun->operState, Gun::idle);
    EXPECT_EQ(hero->countAmo(), kMagazine);
}

TEST_F(GunLevel, ReleasingOverASelectedUiObjectKeepsFiring) {
    holdTrigger();
    eng::GameObject* settings = hud->gameObject().findChild("OPTIONS");
    // The test depends on the selected object being on layer 5, so this is checked before the
    // release.
    ASSERT_TRUE(settings && settings->layer() == 5);
    eng::EventSystem::setSelectedGameObject(settings);
    eng::Input::releaseTouch(0);
    frames(10);
    EXPECT_EQ(gun->operState, Gun::shot);
    // No new touch event follows, yet the gun must stop within two frames. The release therefore
    // cannot be noticed only in the frame in which it happens.
    eng::EventSystem::setSelectedGameObject(nullptr);
    frames(2);
    EXPECT_EQ(gun->operState, Gun::idle);
}

TEST_F(GunLevel, DragsTurnTheRigOnlyBeyondHalfAnAdaptiveUnit) {
    struct Case {
        const char* what;
        float pixels;  // one drag to the right, in screen pixels
        bool turns;
    };
    // 1280 pixels across are 1080 adaptive units.
    for (Case c : {Case{"tiny", 0.5f, false}, Case{"small", 1.0f, true}, Case{"long", 40.0f, true}}) {
        SCOPED_TRACE(c.what);
        const eng::Vec2 at{640, 200};
        eng::Input::pressTouch(0, at);
        // The press needs a frame of its own, so that the later move counts as a drag from this
        // point.
        frames(1);
        const float yaw0 = gun->operatorObject()->transform().localEulerAngles().y;
        eng::Input::moveTouch(0, at + eng::Vec2(c.pixels, 0));
        frames(1);
        float turned = gun->operatorObject()->transform().localEulerAngles().y - yaw0;
        // Euler angles wrap at 360: a turn from 359 to 1 reads as -358 and becomes 2.
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        EXPECT_EQ(turned > 1e-4f, c.turns) << turned;
        letGo();
    }
}

TEST_F(GunLevel, FiringJittersTheAimMoreUpThanDownWithoutAFingerMoving) {
    // Out of the lobby, looking level, then the trigger held still.
    gun->operatorObject()->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    holdTrigger();
    int up = 0, down = 0;
    float last = gun->transform().forward().y;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        const float y = gun->transform().forward().y;
        // Counts frames, not distance; changes below 1e-6 count as neither up nor down.
        up += y > last + 1e-6f;
        down += y < last - 1e-6f;
        last = y;
    }
    EXPECT_GT(up + down, 60) << "the aim moves on most frames";
    EXPECT_GT(up, down);
    // The aim began level, with a forward y of 0, so a positive value is a net climb.
    EXPECT_GT(gun->transform().forward().y, 0.0f) << "the muzzle climbs";
}

TEST_F(GunLevel, TheHeroTakesNoDamageInGunMode) {
    holdTrigger();
    const int hp = hero->currHP(), armour = hero->currDefence();
    BanditBase* shooter = livingBandits().front();
    // Twelve hits with three seconds after each leave room for damage that arrives late or is
    // limited to one hit at a time.
    for (int i = 0; i < 12; ++i) {
        hero->setDamage(&shooter->transform());
        seconds(3);
    }
    EXPECT_EQ(hero->currHP(), hp);
    EXPECT_EQ(hero->currDefence(), armour);
    EXPECT_FALSE(hero->HeroDead());
}

TEST_F(GunLevel, TheFirstPressAlarmsTheLevelOnceAndShowsTheShootingHud) {
    int alarms = 0;
    // The address of the counter serves as the key for removing the listener. The listener refers
    // to a local variable, so it must be gone before the test returns; the checks in between are
    // non-fatal so that the removal is reached.
    gc->OnAttemptEvent.add(&alarms, [&alarms] { ++alarms; });
    EXPECT_TRUE(shown("LOBBY_window"));
    EXPECT_FALSE(gun->isFirstPricel());
    for (int press = 0; press < 3; ++press) {
        holdTrigger();
        frames(10);
        letGo();
    }
    frames(10);
    EXPECT_EQ(alarms, 1);
    EXPECT_TRUE(gc->IsAttempt());
    EXPECT_TRUE(gun->isFirstPricel());
    EXPECT_FALSE(shown("LOBBY_window"));
    EXPECT_TRUE(shown("SHOT_window"));
    EXPECT_TRUE(shown("SHOT_window/Bullets_cont_fps"));
    gc->OnAttemptEvent.remove(&alarms);
}

TEST_F(GunLevel, ShotsHitPeopleAtOnceWithTheHeroDamage) {
    toTheSky();
    eng::GameObject* bandit = eng::instantiate(*eng::Resources::loadPrefab("prefab/Bandits/bandit_pistol"),
                                               &eng::GameObject::find("Level_objects")->transform());
    eng::GameObject* civil = eng::instantiate(*eng::Resources::loadPrefab("prefab/Civilians/civil_man_idle"),
                                              &eng::GameObject::find("Level_objects")->transform());
    // Floating in the sky they would fall; a bandit and a civilian each stand on a slab.
    for (auto [who, x] : {std::pair{bandit, -1.5f}, std::pair{civil, 1.5f}}) {
        eng::GameObject* slab = eng::createObject("slab");
        // The slab is 0.1 thick and centred at -1.65, so its top lies at -1.6, where the figures'
        // feet are set. At 1.5 to either side the two slabs do not touch.
        slab->transform().setPosition(ahead(8) + eng::Vec3(x, -1.65f, 0));
        slab->transform().setLocalScale({2, 0.1f, 2});
        slab->addComponent<eng::BoxCollider>();
        who->transform().setPosition(ahead(8) + eng::Vec3(x, -1.6f, 0));
        who->transform().setRotation(eng::math::euler(0, 180, 0));
    }
    frames(2);
    auto* b = bandit->getComponent<BanditBase>();
    auto* c = civil->getComponent<CivilBase>();
    const int damage = hero->getDamage();
    ASSERT_GT(damage, 0);
    // The exact subtraction below needs a shot that does not kill.
    ASSERT_LT(damage, b->MaxHP()) << "a tommy round does less than a rifle bullet";

    lookAt(chest(*b));
    // No frame runs between the shot and the check, so the damage must be done inside shot()
    // itself.
    gun->shot();
    EXPECT_EQ(b->CurrHP(), b->MaxHP() - damage) << "the ray hits at once, no bullet flies";
    const int civilHp = c->CurrHP();
    lookAt(civil->findChild("root/hips/spine1/spine2")->transform().position());
    gun->shot();
    EXPECT_LT(c->CurrHP(), civilHp);
}

TEST_F(GunLevel, ShotsWalkPastSkippedCollidersAndStopAtSolidOnes) {
    toTheSky();
    // Makes a thin box centred on the line of fire. With a body it can be pushed, and without
    // gravity it stays on the line until it is hit.
    auto box = [&](const char* name, float at, bool body) {
        eng::GameObject* g = eng::createObject(name);
        g->transform().setPosition(ahead(at));
        g->transform().setLocalScale({1, 1, 0.2f});
        g->addComponent<eng::BoxCollider>();
        if (body) g->addComponent<eng::Rigidbody>()->useGravity = false;
        return g;
    };
    // A "collider" helper is passed through; a crate of props is pushed
    // away from the gun and stops the round; the pane behind it stays whole.
    box("collider", 3, false);
    eng::GameObject* crate = box("props_crate", 6, true);
    eng::GameObject* pane = box("window_pane", 9, false);
    auto* glass = pane->addComponent<WindowsCrash>();
    frames(1);
    gun->shot();
    // Gives the physics time to turn the push into a velocity, and the pane time to break if the
    // round had gone through.
    frames(2);
    EXPECT_GT(crate->getComponent<eng::Rigidbody>()->velocity().z, 0.5f);
    EXPECT_FALSE(glass->isCrashed());

    // The crate must be out of the physics world before the second shot, which then passes the
    // helper box again and meets the pane.
    eng::destroyImmediate(crate);
    frames(1);
    gun->shot();
    EXPECT_TRUE(glass->isCrashed()) << "a window in the line breaks";
}

TEST_F(GunLevel, ShotsReachTheCarsTheyMeet) {
    toTheSky();
    auto place = [&](const char* prefab) {
        eng::GameObject* car = eng::instantiate(*eng::Resources::loadPrefab(prefab));
        car->transform().setPosition(ahead(12) + eng::Vec3(0, -1.0f, 0));
        car->transform().setRotation(eng::math::euler(0, 90, 0));
        // A kinematic body neither falls nor rolls away while the gun is being aimed.
        if (auto* rb = car->getComponent<eng::Rigidbody>()) rb->isKinematic = true;
        frames(2);
        return car;
    };
    // A parked car takes each round in its shot collider and counts down to its explosion.
    eng::GameObject* parked = place("prefab/Cars/Car_parked");
    auto* idle = parked->getComponent<CarIdle>();
    const int before = idle->shotsLeft();
    lookAt(parked->findChild("collider/forShotRB")->transform().position());
    gun->shot();
    EXPECT_EQ(idle->shotsLeft(), before - 1);
    // The next car is placed on the same spot, so this one has to go first.
    eng::destroyImmediate(parked);
    frames(1);

    // A passing car is shot at and races off.
    eng::GameObject* passing = place("prefab/Cars/Car_city_bezier");
    auto* city = passing->getComponent<CarCityBezier>();
    ASSERT_FALSE(city->shotThisRun());
    lookAt(passing->transform().position() + eng::Vec3(0, 0.8f, 0));
    gun->shot();
    EXPECT_TRUE(city->shotThisRun());
}

TEST_F(GunLevel, WinOpensTheGunWindowWithTheSwingingNeedleAndTheAdPaysItsMultiple) {
    // Shoot every bandit down, as the player would, aiming at each in turn.
    for (int round = 0; round < 200 && !livingBandits().empty(); ++round) {
        // One direct shot for each bandit alive at the start of the round, then a frame for the
        // level to react. Direct shots need no reload, so up to 200 rounds can be fired.
        for (BanditBase* b : livingBandits()) {
            lookAt(chest(*b));
            gun->shot();
        }
        frames(1);
    }
    std::string alive;
    for (BanditBase* b : livingBandits()) alive += " " + b->gameObject().name();
    ASSERT_TRUE(livingBandits().empty()) << "every bandit of level 7 can be hit from where the hero stands:" << alive;
    seconds(3);
    eng::GameObject* window = hud->gameObject().findChild("VICTORY_FPS_window");
    ASSERT_TRUE(window->activeInHierarchy());
    EXPECT_FALSE(shown("VICTORY_window"));
    EXPECT_TRUE(gun->stopDrag());

    auto* fps = window->getComponent<VicrotyUIFPS>();
    ASSERT_GT(fps->lvlReward, 0);
    eng::Transform& needle = window->findChild("rew_4/needle")->transform();
    // Works out the expected multiple from the needle's angle alone. An angle of 350 becomes -10
    // and pays 5, 320 becomes -40 and pays 3, and from 45 degrees outwards on either side it pays
    // 2.
    auto zone = [&] {
        float z = needle.localEulerAngles().z;
        if (z > 180) z -= 360;
        const float a = std::fabs(z);
        return a < 15 ? 5 : a < 45 ? 3 : 2;
    };
    std::vector<int> seen;
    int agree = 0, total = 0;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        if (std::find(seen.begin(), seen.end(), fps->rewarXX) == seen.end()) seen.push_back(fps->rewarXX);
        agree += zone() == fps->rewarXX;
        ++total;
        // While the needle swings, lvlReward stays the plain reward and only the text shows the
        // product.
        EXPECT_EQ(fps->revardText->text, "+" + std::to_string(fps->lvlReward * fps->rewarXX));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 5})) << "the offer follows the needle over every mark";
    // Six of the 150 frames may disagree, for moments when the needle is just crossing from one
    // mark to the next.
    EXPECT_GE(agree, total - 6) << "the offer is the mark under the needle";

    // All three values are read before the button is pressed, because adsBtn() overwrites
    // lvlReward with the product. A reward of 100 at a multiple of 3 would become 300, and the
    // saved money would grow by the same 300.
    const int money = SaveFile::read().money;
    const int reward = fps->lvlReward;
    const int multiple = fps->rewarXX;
    fps->adsBtn();
    frames(3);
    EXPECT_EQ(fps->rewarXX, multiple) << "the stopped needle keeps its offer";
    EXPECT_EQ(fps->lvlReward, reward * multiple);
    EXPECT_EQ(SaveFile::read().money, money + reward * multiple) << "paid and saved at once";
}

}  // namespace
