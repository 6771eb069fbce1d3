/*
 * Keeps a chosen index into the options, shows its text in the caption, and builds the list of
 * rows as child objects each time it opens. Every value change goes through apply(), which clamps,
 * refreshes the caption and notifies if asked. The handle to the list doubles as the open state:
 * show() sets it and hide() clears it. Rows are built once per opening, so options changed
 * meanwhile appear only when the list is opened again.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

void Dropdown::start() { apply(initialValue, false); }

void Dropdown::setValue(int v) { apply(v, true); }
void Dropdown::setValueWithoutNotify(int v) { apply(v, false); }

void Dropdown::apply(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs its upper bound not to be below the lower one.
    int clamped = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    bool changed = clamped != value_;
    value_ = clamped;
    // Done even when the index is unchanged, since the text behind it may differ.
    refreshShownValue();
    if (changed && notify) onValueChanged.raise(value_);
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    // Resets the index without raising onValueChanged.
    value_ = 0;
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    // The index must lie within the options. Code that shortens the list directly should go
    // through a setter, which clamps, before refreshing.
    if (Text* t = captionText.get()) t->text = options.empty() ? std::string() : options[size_t(value_)];
}

bool Dropdown::isExpanded() const { return bool(list_); }

void Dropdown::show() {
    if (list_ || !isInteractable()) return;
    RectTransform* list = RectTransform::create("Dropdown List", &transform());
    if (!list) return;
    list_ = &list->gameObject();
    float h = itemHeight * float(options.size());
    // The anchors span the dropdown's bottom edge and the pivot is the list's top edge, so the
    // list hangs below at the same width. Five options at height 40 make it 200 tall.
    list->anchorMin = {0, 0};
    list->anchorMax = {1, 0};
    list->pivot = {0.5f, 1};
    list->sizeDelta = {0, h};
    // Over everything else while open.
    auto* canvas = list->gameObject().addComponent<Canvas>();
    // Without the override, the list would sort with the canvas above it and sortingOrder would
    // have no effect.
    canvas->overrideSorting = true;
    canvas->sortingOrder = 30000;
    list->gameObject().addComponent<Image>()->color = {0.15f, 0.15f, 0.15f, 0.95f};
    for (size_t i = 0; i < options.size(); ++i) {
        RectTransform* row = RectTransform::create("Item " + std::to_string(i), list);
        if (!row) continue;
        row->anchorMin = {0, 1};
        row->anchorMax = {1, 1};
        row->pivot = {0.5f, 1};
        row->sizeDelta = {0, itemHeight};
        // Each row's top edge sits its index times the height below the list's top: row 2 at
        // height 40 is at -80.
        row->anchoredPosition = {0, -itemHeight * float(i)};
        auto* bg = row->gameObject().addComponent<Image>();
        bg->color = int(i) == value_ ? Color{0.3f, 0.45f, 0.7f, 1} : Color{0.2f, 0.2f, 0.2f, 1};
        auto* item = row->gameObject().addComponent<DropdownItem>();
        item->owner = this;
        item->index = int(i);
        RectTransform* label = RectTransform::create("Item Label", row);
        if (!label) continue;
        label->anchorMin = {0, 0};
        label->anchorMax = {1, 1};
        // With stretched anchors the size is relative, so the label is 20 units narrower than its
        // row.
        label->sizeDelta = {-20, 0};
        auto* text = label->gameObject().addComponent<Text>();
        text->text = options[i];
        text->fontSize = int(itemHeight * 0.6f);
        text->alignment = TextAnchor::MiddleLeft;
        // Lets clicks pass through the label to the row behind it.
        text->raycastTarget = false;
    }
}

void Dropdown::hide() {
    if (GameObject* go = list_.get()) World::get().destroy(go);
    // Cleared at once, so isExpanded() is false whenever the destruction takes effect.
    list_.reset();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // Disabling only this component would otherwise leave the child list on screen.
    hide();
}

void Dropdown::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (isExpanded()) hide();
    else show();
}

ENG_COMPONENT(Dropdown) {
    t.base<Selectable>();
    t.field("options", &Dropdown::options);
    t.field("captionText", &Dropdown::captionText);
    t.field("itemHeight", &Dropdown::itemHeight);
    // Content sets the initial value, not the live one; start() then clamps it against the options
    // without notifying.
    t.field("value", &Dropdown::initialValue);
}

}  // namespace eng
