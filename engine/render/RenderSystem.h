#pragma once
// The render module's part of the frame loop, with or without a window:
// steps particle systems after the frame's updates, samples trails after
// lateUpdate (where objects have reached their final poses), and takes the
// lighting of each scene from its file as it loads.
#include <vector>

#include "engine/core/System.h"

namespace eng {

class ParticleSystem;

class RenderSystem : public System {
public:
    int order() const override { return 100; }  // after physics and animation
    void update(float dt) override;
    void lateUpdate(float dt) override;
    void sceneLoaded(int sceneId) override;
    void reset() override;

private:
    std::vector<ParticleSystem*> particles_;  // the frame's copy, storage kept
};

}  // namespace eng
