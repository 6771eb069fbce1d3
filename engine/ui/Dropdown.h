#pragma once
// A choice among options: shows the chosen one in its caption text; a click
// opens a list of option rows (a child "Dropdown List" built on the fly),
// a row's click chooses it and closes the list.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    float itemHeight = 40;
    Event<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when the value changes.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void addOptions(const std::vector<std::string>& more);
    void clearOptions();
    void refreshShownValue();

    bool isExpanded() const;
    void show();
    void hide();

    void start() override;
    void onDisable() override;
    void onPointerClick(PointerEventData& e) override;

    int initialValue = 0;  // the value a content file sets

private:
    void apply(int v, bool notify);
    Ref<GameObject> list_;
    int value_ = 0;
};

}  // namespace eng
