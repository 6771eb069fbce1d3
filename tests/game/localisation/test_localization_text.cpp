// Labels take their text from the localisation table in the language's column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/localisation/LocalisationLookup.h"
#include "game/localisation/LocalizationText.h"
#include "support/EngineTest.h"

namespace {

// Checks the path from a language code and a text key to the words on a label, one stage after
// another. The first tests call the LocalisationLookup helpers directly for column choice,
// placeholder filling and key spelling. LocalizedLabel then runs LocalizationText on a real label
// against a small table held in GoogleSheetToJson's static pointer. The last test loads the full
// offline tables, gathers the keys used by code, content and table cells, and looks for a Chinese
// text for each.
struct ColumnCase {
    const char* code;
    const char* column;
};

// Holds no state; every code and column pair below runs as a test of its own.
class LanguageColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(LanguageColumn, CodeSelectsColumn) {
    EXPECT_EQ(LocalisationLookup::columnFor(GetParam().code), GetParam().column) << GetParam().code;
}

// An empty column means that the code is not known. Letter case can matter: "EN" selects eng but
// "en" selects nothing, while "zh-HK" and "zh-hk" both select chinese. "MY-VN" contains two known
// parts and must give malay.
INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageColumn,
    ::testing::Values(ColumnCase{"zh-CHT", "chinese"}, ColumnCase{"zh-CN", "chinese"}, ColumnCase{"zh-Hans", "chinese"},
                      ColumnCase{"zh-Hant", "chinese"}, ColumnCase{"zh-HK", "chinese"}, ColumnCase{"zh-hk", "chinese"},
                      ColumnCase{"EN", "eng"}, ColumnCase{"en", ""}, ColumnCase{"en-US", ""},
                      ColumnCase{"ru-RU", "rus"}, ColumnCase{"de-DE", "german"}, ColumnCase{"es-ES", "spanish"},
                      ColumnCase{"es-MX", "spanish_la"}, ColumnCase{"pt-PT", "portuguese"},
                      ColumnCase{"pt-BR", "portuguese_brazil"}, ColumnCase{"fr-FR", "french"},
                      ColumnCase{"it-IT", "italian"}, ColumnCase{"ja-JP", "japanese"}, ColumnCase{"ko-KR", "korean"},
                      ColumnCase{"pl-PL", "polish"}, ColumnCase{"tr-TR", "turkish"}, ColumnCase{"th-TH", "thai"},
                      ColumnCase{"id-ID", "indonesian"}, ColumnCase{"ms-MY", "malay"}, ColumnCase{"my", "malay"},
                      ColumnCase{"vi-VN", "vietnamese"}, ColumnCase{"vn", "vietnamese"},
                      ColumnCase{"MY-VN", "malay"}, ColumnCase{"zh-TW", ""}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so "zh-CHT" becomes
        // "zh_CHT_0". The index keeps names unique even if two codes turn into the same text.
        std::string n = info.param.code;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n + "_" + std::to_string(info.index);
    });

// One replacement: the text before, the value put in, and the text expected after.
struct ValueCase {
    const char* text;
    const char* value;
    const char* filled;
};

// The text is filled in a single pass. An empty value removes the placeholder, and "%N" without
// its closing sign is left as it is.
TEST(LocalisationPlaceholder, EveryPlaceholderTakesTheValueOnce) {
    const ValueCase cases[] = {
        {"Contract %N%", "3", "Contract 3"},
        {"%N% of %N%", "2", "2 of 2"},
        {"no placeholder", "7", "no placeholder"},
        {"%N%", "", ""},
        {"%N%%N%", "%N%", "%N%%N%"},  // a value that looks like the placeholder is not filled again
        {"%N", "1", "%N"},
        {"", "1", ""},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(LocalisationLookup::withValue(c.text, c.value), c.filled) << c.text << " / " << c.value;
}

// The bytes C4 B1 are the UTF-8 form of the dotless i. Two bytes become one plain letter, so the
// four bytes of the second case shrink to "ii".
TEST(LocalisationPlaceholder, DotlessIInKeysReadsAsI) {
    EXPECT_EQ(LocalisationLookup::normalizedKey("#txt_k\xC4\xB1ll"), "#txt_kill");
    EXPECT_EQ(LocalisationLookup::normalizedKey("\xC4\xB1\xC4\xB1"), "ii");
    EXPECT_EQ(LocalisationLookup::normalizedKey("#btn_ok"), "#btn_ok");
}

// Installs a table of five rows for each test. The label helper stores the newest localiser in
// loc, so calls through loc act on the label made last.
class LocalizedLabel : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto table = std::make_shared<LocalisationConfig>();
        // The Malay text may be left out, which leaves that column empty in the row.
        auto add = [&](std::string id, std::string zh, std::string en, std::string ms = "") {
            LocalisationConfigRow row;
            row.ID = std::move(id);
            row.chinese = std::move(zh);
            row.eng = std::move(en);
            row.malay = std::move(ms);
            table->localisationConfigRow.push_back(row);
        };
        add("#btn_enough", "够了", "ENOUGH", "CUKUP");
        add("#txt_contract_1", "合同 %N% / %N%", "CONTRACT %N%");
        // The trailing blank matters: the contract number is appended directly, giving "合同 5".
        add("#txt_contract", "合同 ", "CONTRACT ");
        add("#br_victorio", "维克托里奥", "VICTORIO");
        // Repeats an earlier ID with other texts, so a lookup that took the last match would show
        // "duplicate".
        add("#btn_enough", "duplicate", "duplicate");
        GoogleSheetToJson::localisationConfig = table;
    }
    void TearDown() override {
        // The table is process-wide; without this the five rows would still be loaded for the next
        // test.
        GoogleSheetToJson::clearTables();
        EngineTest::TearDown();
    }
    // A label with the localiser beside it; the language given, or taken from settings.
    eng::Text* label(const std::string& language = "") {
        eng::GameObject* go = eng::World::get().createObject("Label");
        eng::Text* text = go->addComponent<eng::Text>();
        // A starting text that no row contains, so an unwritten label cannot pass for a blanked or
        // translated one.
        text->text = "placeholder";
        loc = go->addComponent<LocalizationText>();
        loc->currlocalization = language;
        return text;
    }
    LocalizationText* loc = nullptr;
};

TEST_F(LocalizedLabel, KeyShowsTheFirstRowInTheLanguageColumn) {
    eng::Text* text = label("zh-CHT");
    loc->localizationSwich("#btn_enough");
    EXPECT_EQ(text->text, "够了");
    loc->currlocalization = "ms-MY";
    // Without arguments the call uses the key stored by the earlier call, so a change of language
    // needs no new key.
    loc->localizationSwich();
    EXPECT_EQ(text->text, "CUKUP") << "the stored key is applied again";
}

TEST_F(LocalizedLabel, UnknownKeyOrColumnBlanksTheLabel) {
    eng::Text* text = label("zh-CHT");
    loc->localizationSwich("#no_such_key");
    EXPECT_EQ(text->text, "");
    // The label is already blank from the unknown key. Refilling it shows that the unknown
    // language blanks it too.
    text->text = "old";
    loc->currlocalization = "xx-XX";
    loc->localizationSwich("#btn_enough");
    EXPECT_EQ(text->text, "");
}

TEST_F(LocalizedLabel, PlaceholderTakesTheValueEverywhere) {
    eng::Text* text = label("zh-CHT");
    loc->localizationSwich("#txt_contract_1", "3");
    EXPECT_EQ(text->text, "合同 3 / 3");
    // Filling starts again from the table's text, not from the label. The label reads "合同 3 / 3"
    // by now and has no placeholder left to take the 4.
    loc->localizationSwich("", "4");
    EXPECT_EQ(text->text, "合同 4 / 4") << "an empty key keeps the stored one";
}

TEST_F(LocalizedLabel, ContractKeyAppendsTheCurrentContract) {
    eng::Text* text = label("zh-CHT");
    loc->localizationSwich("#txt_contract");
    EXPECT_EQ(text->text, "合同 ") << "no level controller: nothing to append";

    // The localiser takes the contract number from this controller. It is created after the first
    // check, which covers a level without one.
    GameControll* controller = eng::World::get().createObject("GameControll")->addComponent<GameControll>();
    controller->setCurrContract(5);
    loc->localizationSwich();
    EXPECT_EQ(text->text, "合同 5");
    // This key begins with "#txt_contract" but is a different one. Matching by prefix would add
    // the contract number again and give "合同 5 / 55".
    loc->localizationSwich("#txt_contract_1", "5");
    EXPECT_EQ(text->text, "合同 5 / 5") << "only the exact key appends";
}

TEST_F(LocalizedLabel, DotlessIInKeyFindsTheRowSpelledWithI) {
    eng::Text* text = label("EN");
    // The letter c is written as \x63 because a hex escape takes in every hex digit that follows;
    // "\xB1c" would be read as one oversized escape.
    loc->localizationSwich("#br_v\xC4\xB1\x63tor\xC4\xB1o");
    // The key is stored in its corrected spelling, so applying it again finds the same row.
    EXPECT_EQ(loc->tag, "#br_victorio");
    EXPECT_EQ(text->text, "VICTORIO");
}

TEST_F(LocalizedLabel, LanguageComesFromSettingsOrDefaultsToChinese) {
    eng::Text* text = label();
    loc->localizationSwich("#btn_enough");
    // The chosen default is written back into the component, not just used for this one lookup.
    EXPECT_EQ(loc->currlocalization, "zh-CHT") << "no settings component";
    EXPECT_EQ(text->text, "够了");

    eng::GameObject* settingsObject = eng::World::get().createObject("GameSetting");
    GameSetting* settings = settingsObject->addComponent<GameSetting>();
    // An empty language in the settings counts as none. The default then goes into the settings
    // object as well, as the check below shows.
    settings->currLocalization = "";
    // Makes a new localiser with an empty language, because the first one has already stored
    // "zh-CHT" and would not need the settings.
    eng::Text* second = label();
    loc->localizationSwich("#btn_enough");
    EXPECT_EQ(settings->currLocalization, "zh-CHT") << "an empty language is reset";
    EXPECT_EQ(second->text, "够了");
}

// ---- every key the game uses has a Chinese text ---------------------------

std::string slurp(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string and so adds no keys.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Starts with no table of its own; the test loads the full set and TearDown drops it.
class LocalisationCoverage : public test::EngineTest {
protected:
    void TearDown() override {
        GoogleSheetToJson::clearTables();
        EngineTest::TearDown();
    }
};

// Keys are gathered into a set, so one used in many places is looked up and reported once. A
// missing text does not stop the loop, and one run lists all the gaps.
TEST_F(LocalisationCoverage, EveryKeyInCodeAndContentHasChineseText) {
    GoogleSheetToJson::loadAllOffline();
    std::set<std::string> keys;
    // Literal keys in the game's code; a literal ending in "_" is a prefix.
    const std::regex literal(R"re("(#[A-Za-z][A-Za-z0-9_]*)")re");
    // Colour strings such as "#FFAA00", with or without two more digits for alpha, also fit the
    // key pattern and have to be left out.
    const std::regex colour(R"(#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?)");
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(MARKSMAN_SOURCE_DIR) + "/game")) {
        if (!e.is_regular_file()) continue;
        std::string text = slurp(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            // Group 1 is the key without its quotes.
            std::string key = (*it)[1];
            // A prefix such as "#br_" is no key by itself; the loops over the tables below build
            // full keys from their cells.
            if (key.back() != '_' && !std::regex_match(key, colour)) keys.insert(key);
        }
    }
    // Keys set on labels in scenes and prefabs.
    const std::regex labelTag(R"re("tag"\s*:\s*"(#[^"]+)")re");
    for (const auto& e : std::filesystem::recursive_directory_iterator(MARKSMAN_CONTENT_DIR)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::string text = slurp(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), labelTag), end; it != end; ++it) keys.insert((*it)[1]);
    }
    // Keys the code builds from table cells.
    for (const auto& c : GoogleSheetToJson::gameConfig->contracts) {
        // Table names are lowered to match the keys: a boss "Victorio" is looked up as
        // "#br_victorio". An empty cell is skipped, as it would leave the bare prefix.
        if (!c.bossName.empty()) keys.insert("#br_" + lower(c.bossName));
        if (!c.bossRang.empty()) keys.insert("#bn_" + lower(c.bossRang));
    }
    for (const auto& h : GoogleSheetToJson::heroLevelsConfig->heroLevelsConfigRow) {
        // The hero's name and three skin names are taken without a check for empty, so a blank
        // cell would put a bare "#cn_" into the set.
        for (const std::string* name : {&h.heroName, &h.Skin_1_name, &h.Skin_2_name, &h.Skin_3_name})
            keys.insert("#cn_" + lower(*name));
        // Level cells from 1 to 20 already contain the rest of the key in its final spelling, so
        // just "#" is put in front.
        for (int n = 1; n <= 20; ++n)
            if (!h.Level(n).empty()) keys.insert("#" + h.Level(n));
    }
    for (const char* k : {"#txt_contract_1", "#btn_enough", "#level", "#txt_parts", "#txt_partsColl"}) keys.insert(k);

    const LocalisationConfig* table = GoogleSheetToJson::localisationConfig.get();
    // Stops before the loop if loading left no table, so that a single failure is reported instead
    // of one per key.
    ASSERT_TRUE(table);
    for (const std::string& key : keys)
        EXPECT_FALSE(LocalisationLookup::lookup(table, key, "chinese").empty()) << "no chinese text for " << key;
}

}  // namespace
