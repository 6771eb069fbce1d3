/*
 * Every change of the value, from start() to a drag, ends in apply(), which limits it, updates the
 * fill and decides whether listeners hear of it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Slider::start() { apply(initialValue, false); }

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::apply(float v, bool notify) {
    // The limits are sorted because std::clamp is undefined when the lower one is greater.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp and then differ from any stored value.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    // Stored before the event is raised, so a listener calling value() sees the new number.
    value_ = v;
    if (Image* fill = fillImage.get()) fill->fillAmount = normalizedValue();
    if (changed && notify) onValueChanged.raise(value_);
}

void Slider::setFromScreen(const Vec2& p) {
    RectTransform* rt = dynamic_cast<RectTransform*>(&transform());
    Vec2 local;
    if (!rt || !rt->screenToLocal(p, local)) return;
    Rect r = rt->rect();
    if (r.width <= 0) return;
    // r.x is negative for a centred pivot: at width 200, local.x = 50 gives (50 + 100) / 200 =
    // 0.75.
    float t = math::clamp01((local.x - r.x) / r.width);
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromScreen(e.position);
}

void Slider::onDrag(PointerEventData& e) {
    if (isInteractable()) setFromScreen(e.position);
}

ENG_COMPONENT(Slider) {
    t.base<Selectable>();
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("fillImage", &Slider::fillImage);
    t.field("value", &Slider::initialValue);
}

}  // namespace eng
