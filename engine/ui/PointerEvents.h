#pragma once
// What the event system tells UI components about a finger, and the
// interfaces a component implements to hear it. Handlers are looked up from
// the object hit upwards through its parents.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0};
    Vec2 delta{0};
    Vec2 pressPosition{0};
    GameObject* pointerEnter = nullptr;  // the object under the finger
    GameObject* pointerPress = nullptr;  // the object that took the press
    bool used = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};

}  // namespace eng
