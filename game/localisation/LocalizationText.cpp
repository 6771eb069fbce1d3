#include "game/localisation/LocalizationText.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"

ENG_COMPONENT(LocalizationText) {
    t.field("tag", &LocalizationText::tag);
    t.field("replace", &LocalizationText::replace);
}

namespace {

const std::string kDefaultLanguage = "zh-CHT";

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace

void LocalizationText::awake() {
    _text = gameObject().getComponent<eng::Text>();
    _local = GoogleSheetToJson::localisationConfig;
}

void LocalizationText::onEnable() { localizationSwich(); }

std::string_view LocalizationText::columnFor(const std::string& code) {
    static const std::pair<std::string_view, std::string_view> exact[] = {
        {"zh-CHT", "chinese"},     {"zh-CN", "chinese"},           {"zh-Hans", "chinese"},
        {"zh-Hant", "chinese"},    {"zh-HK", "chinese"},           {"zh-hk", "chinese"},
        {"EN", "eng"},             {"ru-RU", "rus"},               {"de-DE", "german"},
        {"es-ES", "spanish"},      {"es-MX", "spanish_la"},        {"pt-PT", "portuguese"},
        {"pt-BR", "portuguese_brazil"}, {"fr-FR", "french"},       {"it-IT", "italian"},
        {"ja-JP", "japanese"},     {"ko-KR", "korean"},            {"pl-PL", "polish"},
        {"tr-TR", "turkish"},      {"th-TH", "thai"},              {"id-ID", "indonesian"},
    };
    std::string_view column;
    for (const auto& [c, col] : exact)
        if (c == code) column = col;
    std::string upper = code;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    if (upper.find("MY") != std::string::npos)
        column = "malay";
    else if (upper.find("VN") != std::string::npos)
        column = "vietnamese";
    return column;
}

std::string LocalizationText::lookup(const LocalisationConfig* table, const std::string& key, std::string_view column) {
    if (!table || column.empty()) return {};
    for (const auto& row : table->localisationConfigRow) {
        if (row.ID != key) continue;
        const std::string* text = config_rows::field(row, column);
        return text ? *text : std::string();
    }
    return {};
}

void LocalizationText::localizationSwich(const std::string& tagg, const std::string& replacee) {
    // Keys built by lower-casing names in a Turkish locale carry a dotless i.
    std::string key = replaceAll(tagg, "\xC4\xB1", "i");

    if (!_local) _local = GoogleSheetToJson::localisationConfig;
    if (currlocalization.empty()) {
        if (GameSetting* settings = GameSetting::gameSetting.get()) {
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

    std::string text = lookup(_local.get(), tag, columnFor(currlocalization));
    if (text.find("%N%") != std::string::npos) text = replaceAll(text, "%N%", replace);
    if (tag == "#txt_contract") {
        if (GameControll* controller = GameControll::gameControll.get())
            text += std::to_string(controller->CurrContract());
    }
    if (eng::Text* label = _text.get(); label && label->text != text) label->text = text;
}
