#pragma once
// For the preview scene "props_preview": sets off a barrel and springs a
// trap a moment after the scene starts, so a capture shows the blast, the
// chain and the falling load without anyone aiming.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class PropsPreview : public eng::Component {
public:
    eng::Ref<eng::GameObject> barrel;
    eng::Ref<eng::GameObject> trap;
    float delay = 0.5f;

    void start() override;

private:
    eng::Task run();
};
