#pragma once
// Breakable glass: survives `countToCrash` hits, then shows its broken mesh,
// loses its body and collider, and plays a shatter effect.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

class WindowsCrash : public eng::Component {
public:
    std::shared_ptr<eng::Mesh> crask;     // the broken pane
    eng::Ref<eng::GameObject> effect;     // shatter particles, copied at the pane
    int countToCrash = 0;

    void crashed();
    void crashedDrive();
    bool isCrashed() const { return _crashed; }

private:
    bool _crashed = false;
};
