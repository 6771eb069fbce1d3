#pragma once
// A screen-space overlay: the root of a UI tree. Canvases draw in order of
// sortingOrder (then creation), their graphics in hierarchy order, so later
// siblings are on top. A canvas below another canvas belongs to it unless
// it sets overrideSorting.
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Graphic;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    // Screen pixels per canvas unit: the CanvasScaler's answer when the
    // object has one, else 1.
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The canvas whose sorting applies to this one.
    const Canvas* sortingCanvas() const;

    void onEnable() override;
    void onDisable() override;

    // Enabled canvases on active objects.
    static const std::vector<Canvas*>& all();
    // Every visible graphic of every canvas, bottom first (the drawing order).
    static std::vector<Graphic*> graphicsInDrawOrder();
    // The same into `out`, whose storage is kept (the frame's draw uses it).
    static void graphicsInDrawOrder(std::vector<Graphic*>& out);

private:
    long long serial_ = 0;  // enable order, to break sorting ties
};

}  // namespace eng
