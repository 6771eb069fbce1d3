#include "game/ui/level/ReversMask.h"

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

ENG_COMPONENT(ReversMask) { t.field("material", &ReversMask::material); }

void ReversMask::awake() {
    // A copy, so images sharing the normal material keep their stencil test.
    _forRendering = material ? material->clone() : std::make_shared<eng::Material>();
    _forRendering->setFloat("_StencilComp", NotEqual);
}
