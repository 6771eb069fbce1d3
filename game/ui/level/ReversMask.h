#pragma once
// An image that draws only where a mask is not: it renders with its own copy
// of the normal material whose stencil comparison "_StencilComp" is 6 (not
// equal).
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
}

class ReversMask : public eng::Component {
public:
    static constexpr float NotEqual = 6;

    // The material the image would draw with; a plain one when unset.
    std::shared_ptr<eng::Material> material;

    void awake() override;
    // The copy with the inverted stencil test (made on creation).
    const std::shared_ptr<eng::Material>& materialForRendering() const { return _forRendering; }

private:
    std::shared_ptr<eng::Material> _forRendering;
};
