#pragma once
// Puts the text of a key from the localisation table, in the current
// language's column, into the label on the same object. Labels built at run
// time set the key (and the value for "%N%") through localizationSwich. The
// text itself comes from LocalisationLookup.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/config/LocalisationConfig.h"

class LocalizationText : public eng::Component {
public:
    std::shared_ptr<LocalisationConfig> _local;
    eng::Ref<eng::Text> _text;
    std::string tag;
    std::string replace;
    std::string currlocalization;

    void awake() override;
    void onEnable() override;

    // Empty arguments keep the stored key and value.
    void localizationSwich(const std::string& tagg = "", const std::string& replacee = "");
};
