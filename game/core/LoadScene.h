#pragma once
// The boot loader in the boot scene: after a short wait it reads the save
// file, applies the sound switch and loads the scene of the saved contract
// and level (no fade on the first load). The level is read and its prefabs
// loaded during the wait, so it starts in the frame the wait ends.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class AsyncOperation;
class Image;
}

class LoadScene : public eng::Component {
public:
    static constexpr float kBootWait = 1.3f;

    int32_t sceneId = 0;
    eng::Ref<eng::Image> scrolIm;

    void start() override;
    void onDestroy() override;

    // Start-up screens that must finish first (the first-start notices) hold
    // the boot; it goes on once every hold is released.
    static void hold() { ++holds_; }
    static void release() {
        if (holds_ > 0) --holds_;
    }
    static int holds() { return holds_; }

private:
    static inline int holds_ = 0;

    // The level the save names as the boot begins, held back from activating.
    std::shared_ptr<eng::AsyncOperation> _early;

    eng::Task boot();
    eng::Task readAhead();
};
