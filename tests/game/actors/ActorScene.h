#pragma once
// A small level for the actors: "Level_objects"/"enemy", a floor, a main
// camera the level controller reads, the level controller itself, and
// helpers to place bandits and civilians from their prefabs with paths.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/SessionFakes.h"
#include "support/EngineTest.h"

class BanditBase;
class CivilBase;
class GameControll;
class HeroController;

namespace test {

// Hears the animation events of a shooting graph next to the bandit.
class ShotSpy : public eng::Component {
public:
    struct Shot {
        float time;
        eng::Vec3 position;
    };
    std::vector<Shot> shots;
    std::vector<bool> ends;
    void effectShotPlay(bool);
    void shotEnd(bool reload) { ends.push_back(reload); }
    // Shots fired within `radius` of a point.
    int shotsNear(const eng::Vec3& point, float radius = 0.5f) const;
};

struct PathPoint {
    std::string name;
    float x, z;
};

class ActorScene : public EngineTest {
protected:
    void SetUp() override;

    // A path parent under the level with its points as children.
    eng::GameObject* path(const std::string& name, const std::vector<PathPoint>& points, bool loop = false);
    // A bandit from "prefab/Bandits/<prefab>", set up by `configure` before it wakes.
    BanditBase* bandit(const std::string& prefab, const eng::Vec3& at,
                       const std::function<void(BanditBase&)>& configure = {});
    CivilBase* civil(const std::string& prefab, const eng::Vec3& at,
                     const std::function<void(CivilBase&)>& configure = {});
    // The hero on its firing position, tagged "Player", with its "forShot" child.
    HeroController* hero(const eng::Vec3& at = {0, 8, -20});
    // Creates and starts the level controller (after the actors, so it counts them).
    GameControll* startLevel();
    // Raises the alarm at once, as the controller does after its wait.
    void alarm();
    // Steps frames until the condition holds; false after `seconds`.
    bool runUntil(const std::function<bool()>& condition, float seconds);

    eng::GameObject* level = nullptr;
    eng::GameObject* enemy = nullptr;
    eng::GameObject* cameraObject = nullptr;
    FakeCamera* sniperCamera = nullptr;
    GameControll* gc = nullptr;
};

}  // namespace test
