#pragma once
// Base of the controls: interactable or not (also through canvas groups),
// and a colour tint on the target graphic for normal, highlighted (finger
// over it), pressed and disabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the object's own graphic when empty
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable here and in every canvas group above.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return over_; }

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;

protected:
    Graphic* graphic() const;

private:
    bool over_ = false;
    bool pressed_ = false;
};

}  // namespace eng
