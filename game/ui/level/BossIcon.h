#pragma once
// The six boss portraits; maps and cards show portrait (contract - 1).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

class BossIcon : public eng::Component {
public:
    std::vector<std::shared_ptr<eng::Sprite>> allImage;

    // Portrait `index`, or nullptr outside the list.
    std::shared_ptr<eng::Sprite> portrait(int index) const;
    // Puts portrait `index` on this object's image.
    void show(int index);
};
