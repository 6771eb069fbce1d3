/*
 * Builds a small level in code and places actors in it for the tests that derive from the fixture.
 * SetUp makes the level root, the enemy parent, the floor and the camera, and the other helpers
 * hang their objects on these, so it has to run first. Bandits and civilians are created inactive,
 * configured and only then activated. The level controller comes after the actors, and raising the
 * alarm needs the controller that startLevel stores in gc. Time moves only when frames are
 * stepped, in startLevel and runUntil.
 */
#include "ActorScene.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"
#include "game/vehicles/WayPointManager.h"

ENG_COMPONENT_NAMED(test::ShotSpy, ShotSpy, "ShotSpy") {
    t.method("effectShotPlay", &test::ShotSpy::effectShotPlay);
    t.method("shotEnd", &test::ShotSpy::shotEnd);
}

namespace test {

// Records the game time and the spy's own position, which is the bandit's, since bandit() adds the
// spy to the bandit's object. The flag is ignored.
void ShotSpy::effectShotPlay(bool) { shots.push_back({eng::Time::time(), transform().position()}); }

// The distance is measured in all three axes and the edge counts: with radius 0.5, a shot exactly
// 0.5 away is included.
int ShotSpy::shotsNear(const eng::Vec3& point, float radius) const {
    int n = 0;
    for (const Shot& s : shots)
        if (glm::length(s.position - point) <= radius) ++n;
    return n;
}

void ActorScene::SetUp() {
    EngineTest::SetUp();
    level = eng::createObject("Level_objects");
    enemy = eng::createObject("enemy", &level->transform());
    eng::GameObject* floor = eng::createObject("floor", &level->transform());
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height path() gives its
    // points.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<eng::BoxCollider>()->size = eng::Vec3(80, 1, 80);
    cameraObject = eng::createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 8, -20});
    cameraObject->addComponent<eng::Camera>();
    sniperCamera = cameraObject->addComponent<FakeCamera>();
}

eng::GameObject* ActorScene::path(const std::string& name, const std::vector<PathPoint>& points, bool loop) {
    eng::GameObject* parent = eng::createObject(name, &level->transform());
    parent->addComponent<WayPointManager>()->loop = loop;
    // Children are created in the order of the list, and every point lies on the ground at y = 0.
    for (const PathPoint& p : points)
        eng::createObject(p.name, &parent->transform())->transform().setPosition({p.x, 0, p.z});
    return parent;
}

namespace {

eng::GameObject* place(const std::string& prefab, const eng::Vec3& at, eng::Transform* parent) {
    eng::GameObject* source = eng::Resources::loadPrefab(prefab);
    // The log lines are added as failures first, so a prefab that does not load shows its reason
    // in the test output.
    if (!source)
        for (const std::string& line : eng::Debug::lines()) ADD_FAILURE() << line;
    EXPECT_NE(source, nullptr) << prefab;
    if (!source) return nullptr;
    // The copy stays inactive so the caller can still set fields before the actor wakes; the
    // caller must activate it.
    eng::GameObject* go = eng::instantiateInactive(*source, parent);
    go->transform().setPosition(at);
    return go;
}

}  // namespace

// Returns null when the prefab does not load, with the failure already recorded by place(). The
// spy is added before activation, so it is there when the bandit wakes.
BanditBase* ActorScene::bandit(const std::string& prefab, const eng::Vec3& at,
                               const std::function<void(BanditBase&)>& configure) {
    eng::GameObject* go = place("prefab/Bandits/" + prefab, at, &enemy->transform());
    if (!go) return nullptr;
    go->addComponent<ShotSpy>();
    auto* b = go->getComponent<BanditBase>();
    if (configure) configure(*b);
    go->setActive(true);
    return b;
}

CivilBase* ActorScene::civil(const std::string& prefab, const eng::Vec3& at,
                             const std::function<void(CivilBase&)>& configure) {
    eng::GameObject* go = place("prefab/Civilians/" + prefab, at, &enemy->transform());
    if (!go) return nullptr;
    auto* c = go->getComponent<CivilBase>();
    if (configure) configure(*c);
    go->setActive(true);
    return c;
}

HeroController* ActorScene::hero(const eng::Vec3& at) {
    eng::GameObject* go = eng::createObject("Hero");
    go->setTag("Player");
    go->transform().setPosition(at);
    // The offset is local: a hero at the default height of 8 has this child at 9.5.
    eng::createObject("forShot", &go->transform())->transform().setLocalPosition({0, 1.5f, 0});
    return go->addComponent<HeroController>();
}

GameControll* ActorScene::startLevel() {
    eng::GameObject* go = eng::createObject("GameControll");
    // Kept inactive while the component is added, so that gc is already set when activation wakes
    // the controller. The single frame afterwards lets it start.
    go->setActive(false);
    gc = go->addComponent<GameControll>();
    go->setActive(true);
    frames(1);
    return gc;
}

void ActorScene::alarm() { gc->OnAttemptEvent.raise(); }

// Counts frames at 60 per second, so 0.5 seconds allows 30 steps. The condition is tested before
// each step and once more after the last; with zero seconds it is tested once and nothing moves.
bool ActorScene::runUntil(const std::function<bool()>& condition, float seconds) {
    for (int i = 0, n = int(seconds * 60); i < n; ++i) {
        if (condition()) return true;
        frames(1);
    }
    return condition();
}

}  // namespace test
