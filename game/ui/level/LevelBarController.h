#pragma once
// The lobby's bar of twelve level slots: levels done are green, the current
// one yellow, the rest black; a gift marks the slots whose level unlocks a
// skin, in the first two groups of twelve.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

class LevelBarController : public eng::Component {
public:
    static constexpr int Slots = 12;

    std::shared_ptr<eng::Sprite> _yelow;
    std::shared_ptr<eng::Sprite> green;
    std::shared_ptr<eng::Sprite> black;

    void start() override;
    // Paints the slots for the lobby's current level.
    void refresh();
    // Group (1 for levels 1 to 12, then 2, 3, ...) and slot of a level.
    static int group(int level);
    static int position(int level);
    // Whether slot i of group g carries a gift.
    static bool hasGift(int g, int i);

private:
    int currentLevel() const;
};
