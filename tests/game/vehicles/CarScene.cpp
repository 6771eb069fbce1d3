/*
 * Builds the street on which the car tests run and gives them the means to fill it and let time
 * pass. SetUp makes the fixed part; cars and people then come from prefabs that stay inactive
 * until they are placed, so their components start in the right position. The level controller is
 * also switched on only once complete. A hero made after the controller is handed to it, one made
 * before is not.
 */
#include "CarScene.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/BezierPathComponent.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"
#include "game/player/CameraShake.h"

namespace test {

void CarScene::SetUp() {
    EngineTest::SetUp();
    level = eng::createObject("Level_objects");
    enemy = eng::createObject("enemy", &level->transform());
    eng::GameObject* floor = eng::createObject("floor", &level->transform());
    // The box is 1 high and centred at -0.5, which puts its top at y = 0.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<eng::BoxCollider>()->size = eng::Vec3(200, 1, 200);
    eng::GameObject* cam = eng::createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 10, -30});
    cam->addComponent<eng::Camera>();
    cam->addComponent<CameraShake>();
    eng::createObject("Sound")->addComponent<SoundControll>();
    // Taken last, so clips started earlier, including during this setup, are not counted by
    // started().
    clipsBefore_ = eng::AudioSystem::startedClips().size();
}

namespace {
// On failure it returns null with the test already marked as failed and the engine's log added to
// explain why; callers just pass the null on.
eng::GameObject* place(const std::string& prefab, eng::Transform* parent) {
    eng::GameObject* source = eng::Resources::loadPrefab(prefab);
    if (!source)
        for (const std::string& line : eng::Debug::lines()) ADD_FAILURE() << line;
    EXPECT_NE(source, nullptr) << prefab;
    return source ? eng::instantiateInactive(*source, parent) : nullptr;
}
}  // namespace

eng::GameObject* CarScene::car(const std::string& prefab, const eng::Vec3& at, float yaw,
                               const std::function<void(eng::GameObject&)>& configure) {
    eng::GameObject* go = place("prefab/Cars/" + prefab, &level->transform());
    if (!go) return nullptr;
    go->transform().setPositionAndRotation(at, eng::math::euler(0, yaw, 0));
    // Runs before activation, so a test can still change the parent or settings first.
    if (configure) configure(*go);
    go->setActive(true);
    return go;
}

eng::GameObject* CarScene::person(const std::string& prefab, const eng::Vec3& at) {
    eng::GameObject* go = place(prefab, &enemy->transform());
    if (!go) return nullptr;
    go->transform().setPosition(at);
    go->setActive(true);
    return go;
}

eng::GameObject* CarScene::road(const std::vector<eng::Vec3>& anchors, bool closed) {
    eng::GameObject* go = eng::createObject("road", &level->transform());
    auto* path = go->addComponent<eng::BezierPathComponent>();
    path->anchors = anchors;
    path->closed = closed;
    return go;
}

// The bandit is the first child of the seat object. A missing or empty seat fails the test and
// gives null.
eng::GameObject* CarScene::rider(eng::GameObject& car, const char* seatName) {
    eng::GameObject* s = car.findChild(std::string("BanditCont/") + seatName);
    EXPECT_TRUE(s && s->transform().childCount() > 0) << seatName;
    return s && s->transform().childCount() > 0 ? &s->transform().child(0)->gameObject() : nullptr;
}

eng::GameObject* CarScene::hero(const eng::Vec3& at) {
    eng::GameObject* go = eng::createObject("Hero");
    go->setTag("Player");
    go->transform().setPosition(at);
    auto* h = go->addComponent<HeroController>();
    if (GameControll* c = GameControll::gameControll.get()) c->hero = h;
    return go;
}

GameControll* CarScene::startLevel() {
    eng::GameObject* go = eng::createObject("GameControll");
    // Off before the component is added, so the controller wakes only at setActive(true).
    go->setActive(false);
    gc = go->addComponent<GameControll>();
    go->setActive(true);
    frames(1);
    return gc;
}

bool CarScene::runUntil(const std::function<bool()>& condition, float seconds) {
    // Counts 60 frames to a second: 0.5 gives 30 frames. The condition is tested before each frame
    // and once more after the last.
    for (int i = 0, n = int(seconds * 60); i < n; ++i) {
        if (condition()) return true;
        frames(1);
    }
    return condition();
}

int CarScene::started(const std::string& clipPrefix) const {
    const auto& all = eng::AudioSystem::startedClips();
    int n = 0;
    // rfind with position 0 matches only at the start, so "brakes_" counts "brakes_1".
    for (size_t i = clipsBefore_; i < all.size(); ++i)
        if (all[i].rfind(clipPrefix, 0) == 0) ++n;
    return n;
}

}  // namespace test
