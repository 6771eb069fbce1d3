#pragma once
// The burst a barrel or a bottle leaves behind: its child "effect" moves out
// to the prop's parent (so it outlives the prop), stands upright and plays.
namespace eng {
class GameObject;
}

class PropEffects {
public:
    // Content must give the prop its "effect" child.
    static void releaseEffect(eng::GameObject& prop, float lifetime = 2.0f);
};
