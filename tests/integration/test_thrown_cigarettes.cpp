// The smokers of level 3 flick their cigarettes away at the alarm: every one
// drops from the hand onto the street and lies there until it burns out,
// whatever spot and fall it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorTools.h"
#include "game/core/GameControll.h"
#include "support/EngineTest.h"

namespace {

struct Cigarette {
    eng::Ref<eng::GameObject> object;
    std::string smoker;
};

class ThrownCigarettes : public test::EngineTest {
protected:
    // The cigarettes held in a hand when the level starts.
    std::vector<Cigarette> held() {
        std::vector<Cigarette> out;
        eng::GameObject* level = eng::GameObject::find("Level_objects");
        EXPECT_TRUE(level);
        if (!level) return out;
        for (eng::Rigidbody* body : level->getComponentsInChildren<eng::Rigidbody>()) {
            eng::GameObject& go = body->gameObject();
            if (go.name() != "siga" || !go.activeInHierarchy()) continue;
            const eng::Transform* smoker = go.transform().parent() ? go.transform().parent()->parent() : nullptr;
            out.push_back({&go, smoker ? smoker->name() : "?"});
        }
        return out;
    }
};

TEST_F(ThrownCigarettes, EveryCigaretteThrownAtTheAlarmComesToRestOnTheGround) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_3"));
    frames(2);
    std::vector<Cigarette> cigarettes = held();
    ASSERT_GE(cigarettes.size(), 2u) << "level 3 has smokers";
    ASSERT_TRUE(GameControll::gameControll);
    GameControll::gameControll->OnAttemptEvent.raise();
    // Long enough to fall, slide and settle, short of burning out.
    seconds(ActorTools::kCigaretteBurnOut - 0.5f);
    for (const Cigarette& c : cigarettes) {
        SCOPED_TRACE(c.smoker);
        ASSERT_TRUE(c.object) << "burnt out too early";
        eng::Rigidbody* body = c.object->getComponent<eng::Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->isKinematic) << "let go of";
        const eng::Vec3 at = c.object->transform().position();
        eng::RaycastHit ground;
        ASSERT_TRUE(eng::Physics::raycast(eng::Vec3(at.x, std::max(at.y, 0.0f) + 2, at.z), eng::Vec3(0, -1, 0), ground, 10.0f,
                                        eng::Physics::DefaultRaycastLayers & ~(1 << c.object->layer())))
            << "something under " << at.x << ", " << at.z << " (it is at height " << at.y << ")";
        EXPECT_EQ(ground.collider->gameObject().name(), "Ground");
        // Lying on it: its centre no further above than its own length, never below.
        EXPECT_GE(at.y, ground.point.y - 0.01f) << "sank through at " << at.x << ", " << at.z;
        EXPECT_LE(at.y, ground.point.y + 0.1f) << "still in the air at " << at.x << ", " << at.z;
        EXPECT_LT(glm::length(body->velocity()), 0.05f) << "at rest";
    }
}

}  // namespace
