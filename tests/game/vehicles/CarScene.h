#pragma once
// A small street for the cars: "Level_objects"/"enemy", a floor, a main
// camera, the sound service, and the shipped car prefabs placed on it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "support/EngineTest.h"

class GameControll;

namespace test {

class CarScene : public EngineTest {
protected:
    void SetUp() override;

    // "prefab/Cars/<prefab>" at a place, inactive until `configure` has run.
    eng::GameObject* car(const std::string& prefab, const eng::Vec3& at, float yaw = 0,
                         const std::function<void(eng::GameObject&)>& configure = {});
    // A person from a shipped prefab ("prefab/Bandits/bandit_rifle", ...).
    eng::GameObject* person(const std::string& prefab, const eng::Vec3& at);
    // An object carrying a Bezier path through the anchors.
    eng::GameObject* road(const std::vector<eng::Vec3>& anchors, bool closed);
    GameControll* startLevel();
    // The bandit the shipped car carries on a seat ("driver", "passanger").
    static eng::GameObject* rider(eng::GameObject& car, const char* seatName);
    // The hero on its firing position, tagged "Player", told to the controller when there is one.
    eng::GameObject* hero(const eng::Vec3& at);
    bool runUntil(const std::function<bool()>& condition, float seconds);
    // How often a clip (the last step of its path, "brakes_") has started since SetUp.
    int started(const std::string& clipPrefix) const;

    eng::GameObject* level = nullptr;
    eng::GameObject* enemy = nullptr;
    GameControll* gc = nullptr;

private:
    size_t clipsBefore_ = 0;
};

}  // namespace test
