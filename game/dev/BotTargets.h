#pragma once
// Whom the bot may shoot: every living bandit (officers, snipers and bosses
// among them) and the congressman, who dresses like a voter but is the
// contract's mark. Every other civilian is never a target.
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace bot {

class BotTargets {
public:
    // One living target and the actor that makes it one.
    struct Found {
        eng::GameObject* target = nullptr;
        eng::Component* actor = nullptr;
        int group = 0;  // bandits (0) come before the congressman (1)
    };

    // The living targets of the running level, in the level's order.
    static std::vector<eng::GameObject*> living();
    // The same targets in no particular order, into `out` (its storage is
    // reused, so a caller that keeps it allocates nothing from frame to frame).
    static void findLiving(std::vector<Found>& out);
    // Puts found targets in the level's order: bandits first, each group in
    // the order of a depth-first walk of the level's objects.
    static void sortInLevelOrder(std::vector<Found>& found);
    // Whether `a` comes before `b` in that order.
    static bool inLevelOrder(const Found& a, const Found& b);
    // A bandit not yet dead, or the congressman not yet dead.
    static bool alive(const eng::GameObject& target);
    static bool isCongressman(const eng::GameObject& target);
    // An enemy sniper: he hurts whenever the rifle is up.
    static bool isSniper(const eng::GameObject& target);
    // The chest: the middle of the body, where a shot is hardest to miss.
    static eng::Vec3 aimPoint(const eng::GameObject& target);
};

}  // namespace bot
