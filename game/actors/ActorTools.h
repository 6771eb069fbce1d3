#pragma once
// What bandits and civilians do alike: find the level's enemy container,
// freeze for the game pause, throw loose things (hats, cigarettes, cargo,
// placards), tell head hits, give the haptic pulse, and run the lightning
// effect of the electro bullet.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Animator;
class Collider;
class Component;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng
class ActorAgent;
class GameControll;

class ActorTools {
public:
    static std::string lower(std::string text);
    static bool contains(const std::string& text, const std::string& part);
    // contains(lower(text), part) without the copy; `part` is in lower case.
    static bool containsLower(const std::string& text, std::string_view part);
    // A ray hit on a bone named like the head or the hat.
    static bool isHeadHit(const eng::Transform* hit);

    // The child "enemy" of "Level_objects", or nullptr.
    static eng::Transform* enemyContainer();

    // The game pause freezes the animator and the agent; answers true while
    // paused. `paused` is set while frozen, `savedSpeed` keeps the agent's speed.
    static bool freezeForPause(const GameControll* gc, eng::Animator* animator, ActorAgent* agent, bool& paused,
                               float& savedSpeed);

    // Re-parents the thing, makes its body dynamic and pushes it with an
    // explosion of `strength` at `centre` (radius 4, lifted by 2).
    static void throwAway(eng::GameObject& thing, eng::Transform* newParent, float strength, const eng::Vec3& centre);
    // A smoker's cigarette flicked away at the alarm; it burns out where it lands.
    static void throwCigarette(eng::Transform& siga, eng::Transform* newParent);
    static constexpr float kCigaretteBurnOut = 4.0f;

    // The visible trail of an enemy shot from `from` ("VFX/Bullet_trail"):
    // toward a random hit point under `wall` when it has any, else toward `target`.
    static void fireTrail(eng::Component& shooter, const eng::Vec3& from, eng::GameObject* wall,
                          const eng::Vec3& target);

    // The short haptic pulse of a kill, through the main camera's shake.
    static void vibrate();

    // The lightning effect under the actor, made on first use from `resource`.
    static eng::ParticleSystem* lightning(eng::Ref<eng::ParticleSystem>& kept, eng::Transform& owner,
                                          const std::string& resource);
    // Moves the effect near a random collider of the body.
    static void moveLightning(eng::ParticleSystem* effect, const std::vector<eng::Collider*>& colliders);
    static void hideLightning(eng::ParticleSystem* effect);
    // The killing shock: ragdoll on, then 2 s of twitching limbs under the
    // lightning. Runs as a sequence of `owner`, which keeps `kept`.
    static eng::Task lethalShock(eng::Component& owner, eng::Ref<eng::ParticleSystem>& kept, std::string resource);
    // A random twitch of up to 4 degrees per axis.
    static void twitch(eng::Transform& bone);

    // One step along a relax path: on to the next point (the agent heads
    // there), or, at an end named for walking back, the path reversed with
    // the destination left as it is. `end` when the path neither goes on nor
    // reverses: the caller stops or starts over.
    enum class RelaxStep { next, reversed, end };
    static RelaxStep stepRelaxPath(std::vector<eng::Ref<eng::Transform>>& points, int& index, ActorAgent* agent);
};
