#pragma once
// A value between minValue and maxValue set by pressing or dragging along
// the control's rectangle; the fill image's fillAmount follows it.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Image;

class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<Image> fillImage;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;

    void start() override;
    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

    float initialValue = 0;  // the value a content file sets

private:
    void apply(float v, bool notify);
    void setFromScreen(const Vec2& p);
    float value_ = 0;
};

}  // namespace eng
