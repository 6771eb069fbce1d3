/*
 * Gives UI tests a fixed 1280x720 screen and builds their object trees through the engine's
 * content loader. uiNode and canvasNode only make JSON values, which nest through their children
 * argument; build turns the outermost one into live objects, and rect then finds a RectTransform
 * by its path below the root. A fixture that overrides SetUp has to call this one first, since the
 * screen must be set before canvases are stepped.
 */
#pragma once
// UI tests build their trees from the same JSON the content uses.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
        eng::Screen::setShown(true);  // these read what the canvases queue
    }
    void TearDown() override {
        // The screen size is static state that outlasts a test, so a test that changed it must not
        // pass it on.
        eng::Screen::setSize(1280, 720);
        EngineTest::TearDown();
    }
    eng::GameObject* build(const eng::Json& j) {
        std::string error;
        eng::GameObject* go = eng::ContentLoader::buildObject("test", j, nullptr, &error);
        // An ASSERT cannot be used in a function that returns a value, so a failed build is
        // recorded and null still reaches the caller.
        EXPECT_NE(go, nullptr) << error;
        return go;
    }
    static eng::RectTransform* rect(eng::GameObject* root, const std::string& path) {
        eng::GameObject* go = path.empty() ? root : root->findChild(path);
        EXPECT_NE(go, nullptr) << path;
        // Null for a missing object, and also for one that has a plain Transform.
        return go ? dynamic_cast<eng::RectTransform*>(&go->transform()) : nullptr;
    }
};

// An object with a RectTransform: name, anchors, pivot, position, size.
inline eng::Json uiNode(const std::string& name, eng::Vec2 aMin, eng::Vec2 aMax, eng::Vec2 pivot, eng::Vec2 pos,
                        eng::Vec2 size, eng::Json components = eng::Json::array(),
                        eng::Json children = eng::Json::array()) {
    return {{"name", name},
            {"layer", 5},
            {"transform",
             {{"type", "RectTransform"},
              {"anchorMin", {aMin.x, aMin.y}},
              {"anchorMax", {aMax.x, aMax.y}},
              {"pivot", {pivot.x, pivot.y}},
              {"anchoredPosition", {pos.x, pos.y}},
              {"sizeDelta", {size.x, size.y}}}},
            {"components", components},
            {"children", children}};
}

// A root canvas scaled from 1280x720, matching width and height halfway.
inline eng::Json canvasNode(const std::string& name, int sortingOrder, eng::Json children,
                            eng::Json extraComponents = eng::Json::array()) {
    // The reference size equals the screen size set in SetUp, so the scale is 1 there and node
    // positions can be read as screen pixels.
    eng::Json comps = {{{"type", "Canvas"}, {"sortingOrder", sortingOrder}},
                       {{"type", "CanvasScaler"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}}};
    for (auto& c : extraComponents) comps.push_back(c);
    return {{"name", name},
            {"layer", 5},
            {"transform", {{"type", "RectTransform"}}},
            {"components", comps},
            {"children", children}};
}

}  // namespace test
