/*
 * Writes the text for `tag` in the current language into the label on the same object, each time
 * the component is enabled or localizationSwich is called. The table, label and language are
 * fetched when first needed and then kept.
 */
#include "game/localisation/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/localisation/LocalisationLookup.h"

ENG_COMPONENT(LocalizationText) {
    t.field("tag", &LocalizationText::tag);
    t.field("replace", &LocalizationText::replace);
}

namespace {
const std::string kDefaultLanguage = "zh-CHT";
}  // namespace

void LocalizationText::awake() {
    _text = gameObject().getComponent<eng::Text>();
    _local = GoogleSheetToJson::localisationConfig;
}

void LocalizationText::onEnable() { localizationSwich(); }

// Arguments that are not empty replace the stored `tag` and `replace`, so a later enable shows
// them again; empty ones leave the stored values in use.
void LocalizationText::localizationSwich(const std::string& tagg, const std::string& replacee) {
    std::string key = LocalisationLookup::normalizedKey(tagg);

    if (!_local) _local = GoogleSheetToJson::localisationConfig;
    if (currlocalization.empty()) {
        if (GameSetting* settings = GameSetting::gameSetting.get()) {
            // The settings may not have chosen a language yet, so they are made to before it is
            // copied.
            if (settings->currLocalization.empty()) settings->setLocalization();
            currlocalization = settings->currLocalization;
        } else {
            currlocalization = kDefaultLanguage;
        }
    }
    if (!_text) _text = gameObject().getComponent<eng::Text>();
    if (!key.empty()) tag = key;
    if (!replacee.empty()) replace = replacee;
    if (tag.empty()) return;

    std::string text = LocalisationLookup::withValue(
        LocalisationLookup::lookup(_local.get(), tag, LocalisationLookup::columnFor(currlocalization)), replace);
    // This one label ends with the current contract's number: "Contract " becomes "Contract 3".
    if (tag == "#txt_contract") {
        if (GameControll* controller = GameControll::gameControll.get())
            text += std::to_string(controller->CurrContract());
    }
    // Assigned only when different; an unknown key gives empty text and so clears the label.
    if (eng::Text* label = _text.get(); label && label->text != text) label->text = text;
}
