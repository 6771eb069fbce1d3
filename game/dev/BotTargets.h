#pragma once
// Whom the bot may shoot: every living bandit (officers, snipers and bosses
// among them) and the congressman, who dresses like a voter but is the
// contract's mark. Every other civilian is never a target.
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace bot {

class BotTargets {
public:
    // The living targets of the running level, in the level's order.
    static std::vector<eng::GameObject*> living();
    // A bandit not yet dead, or the congressman not yet dead.
    static bool alive(const eng::GameObject& target);
    static bool isCongressman(const eng::GameObject& target);
    // An enemy sniper: he hurts whenever the rifle is up.
    static bool isSniper(const eng::GameObject& target);
    // The chest: the middle of the body, where a shot is hardest to miss.
    static eng::Vec3 aimPoint(const eng::GameObject& target);
};

}  // namespace bot
