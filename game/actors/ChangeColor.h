#pragma once
// Tints one renderer through per-renderer properties, so many objects share
// one material and still differ in colour.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace eng {
class Renderer;
}

class ChangeColor : public eng::Component {
public:
    std::string _colorMainShaderName = "_Color";
    eng::Color _colorMain{1, 1, 1, 1};
    std::string _specColorShaderName = "_SpecColor";
    eng::Color _specColorMain{1, 1, 1, 1};
    std::string _emissionColorShaderName = "_Emission";
    eng::Color _emissionColorMain{0, 0, 0, 0};

    void UpdateMaterial();
    void start() override;

private:
    eng::MaterialPropertyBlock props;
    eng::Ref<eng::Renderer> _renderer;
};
