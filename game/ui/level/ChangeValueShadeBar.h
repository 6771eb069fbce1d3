#pragma once
// A bar drawn by a shader on a sprite: on start it shows a random fill and
// one of two icons, chosen by chance, through the renderer's property block.
// The icon not chosen is moved off the sprite by the offset (4, 4).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace eng {
class Renderer;
}

class ChangeValueShadeBar : public eng::Component {
public:
    std::string _barValueName;
    std::string _iconOffSet1Name;
    std::string _iconOffSet2Name;
    eng::Vec2 _iconOffSet1{0, 0};
    eng::Vec2 _iconOffSet2{0, 0};

    void onEnable() override;
    void start() override;

private:
    eng::Ref<eng::Renderer> _renderer;
    eng::MaterialPropertyBlock _block;
};
