#pragma once
// A finger down and up on the centre of a UI element, through the real
// input path and event system, one frame each.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace test {

inline ::testing::AssertionResult tapUi(eng::GameObject* g) {
    if (!g || !g->activeInHierarchy()) return ::testing::AssertionFailure() << "nothing shown to tap";
    auto* rt = dynamic_cast<eng::RectTransform*>(&g->transform());
    if (!rt) return ::testing::AssertionFailure() << g->name() << " is not a UI element";
    eng::Input::pressTouch(0, rt->screenRect().center());
    eng::World::get().stepFrames(1);
    eng::Input::releaseTouch(0);
    eng::World::get().stepFrames(1);
    return ::testing::AssertionSuccess();
}

}  // namespace test
