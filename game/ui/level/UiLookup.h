#pragma once
// Look-ups the screens share: objects by name anywhere under a window
// (window layouts nest their labels at different depths), their texts and
// images, and the localised labels fed with a value.
#include <string>

#include "engine/core/Content.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class UiLookup {
public:
    // A path ("rew_1/Reward_Text") under root, else the first descendant of
    // that name, inactive ones included; nullptr (and a content miss) when
    // there is none.
    static eng::GameObject* find(eng::GameObject* root, const std::string& pathOrName);
    static eng::GameObject* find(eng::GameObject* root, const std::string& pathOrName, eng::Content::Optional);
    static eng::Text* text(eng::GameObject* root, const std::string& pathOrName);
    static eng::Image* image(eng::GameObject* root, const std::string& pathOrName);
    static void setText(eng::GameObject* root, const std::string& pathOrName, const std::string& value);
    static void show(eng::GameObject* root, const std::string& pathOrName, bool on);
    // Sets the label's text, then localises it with `key` and the value for
    // "%N%" when the label carries a LocalizationText.
    static void setLocalised(eng::Text* label, const std::string& fallback, const std::string& key,
                             const std::string& value);
};
