#pragma once
// Whether the frame just stepped may be drawn. A scene built at a frame's end
// (a load finishing) has not run its Start yet: a picture of it then shows
// objects not yet set up, so that frame is not drawn, and the next one, after
// the Starts, is its first picture. The desktop loop and the page share it.
class FreshSceneGate {
public:
    FreshSceneGate();
    ~FreshSceneGate();
    FreshSceneGate(const FreshSceneGate&) = delete;
    FreshSceneGate& operator=(const FreshSceneGate&) = delete;

    // Before the world steps.
    void beginFrame() { built_ = false; }
    // After it: false when a scene was built during the step.
    bool mayDraw() const { return !built_; }

private:
    bool built_ = false;
};
