#pragma once
// Turns the frame's touches into pointer events on UI objects: the topmost
// raycast-target graphic under a finger (canvas sorting, then hierarchy),
// skipping subtrees whose canvas group does not block raycasts. Down, up,
// click (down and up on the same object), enter and exit, drag; the object
// last pressed becomes the selected one.
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;

class EventSystem : public System {
public:
    EventSystem();
    ~EventSystem() override;
    int order() const override { return -100; }  // before systems that act on input
    void update(float dt) override;
    void reset() override;

    static EventSystem* current();
    // Any finger now over a UI graphic / the given finger.
    static bool isPointerOverGameObject();
    static bool isPointerOverGameObject(int fingerId);
    // The topmost graphic under a screen point, or nullptr.
    static Graphic* raycast(const Vec2& screenPoint);
    static GameObject* currentSelectedGameObject();
    static void setSelectedGameObject(GameObject* go);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> enter, press, click, drag;
    };
    void down(Pointer& p);
    void up(Pointer& p);
    void move(Pointer& p);
    void hover(Pointer& p, GameObject* now);

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace eng
