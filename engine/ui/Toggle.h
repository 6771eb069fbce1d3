#pragma once
// An on/off control: a click flips isOn, enables or disables its graphic
// (the check mark) and raises onValueChanged. Toggles in one group are exclusive.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;        // shown while on
    Ref<GameObject> group;       // toggles sharing a group object are exclusive
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void start() override;
    void onPointerClick(PointerEventData& e) override;

    bool isOnInitially = false;  // the value a content file sets

private:
    void apply(bool on, bool notify);
    void showGraphic() const;
    bool isOn_ = false;
    bool initialised_ = false;
};

}  // namespace eng
