/*
 * Answers lookups into the configuration tables and the fill-box list, sorts bullet hits by object
 * name and tag, and passes analytics events to one shared sink. Table lookups fetch a cell as
 * text, and parseCell turns it into a number where one is wanted, so a missing table or row ends
 * as 0, empty text or nullptr. The sendLevel and skin helpers just build parameters; SendEvent
 * decides whether they go out. The sink is replaceable at run time, while the tables belong to
 * GoogleSheetToJson.
 */
#include "game/core/StaticFunction.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/LevelBuilder.h"
#include "game/core/LogAnalyticsSink.h"

namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Builds one text per level so that the level number is the index; the "null" in front fills place
// 0. Shares are whole-number divisions: the first group has 3 levels, which run 0 to 33, 33 to 66
// and 66 to 100, so level 3 reads "3, skin, 1, 66, 100". The later groups have 5 levels and move
// by 20.
std::vector<std::string> makeFillBox() {
    std::vector<std::string> entries{"null"};
    // Five groups of levels; the last level of each group unlocks the next skin.
    const int groupEnds[] = {3, 8, 13, 18, 23};
    int first = 1;
    int skin = 1;
    for (int last : groupEnds) {
        const int steps = last - first + 1;
        for (int lvl = first; lvl <= last; ++lvl) {
            const int step = lvl - first;
            const int start = step * 100 / steps;
            const int end = lvl == last ? 100 : (step + 1) * 100 / steps;
            const bool reward = lvl == last;
            entries.push_back(std::to_string(lvl) + ", " + (reward ? "skin" : "null") + ", " +
                              (reward ? std::to_string(skin) : "null") + ", " + std::to_string(start) + ", " +
                              std::to_string(end));
        }
        first = last + 1;
        ++skin;
    }
    return entries;
}


std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t b = text.find_first_not_of(blanks);
    // Text of nothing but blanks must leave here, before npos gets into the substr arithmetic
    // below.
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

// Table cells are texts; a cell that is not a whole number counts as 0.
int parseCell(const std::string& cell, const char* what) {
    // from_chars accepts no leading blanks, so they go first. The end check refuses trailing text:
    // " 12" gives 12, while "12.5", an empty cell or a number too large for int logs a warning and
    // gives 0.
    std::string t = trim(cell);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) {
        eng::Debug::logWarning(std::string("StaticFunction: ") + what + " '" + cell + "' is not a whole number");
        return 0;
    }
    return value;
}

// The local static is built on first use, so a sink exists even for a call made while other
// globals are still being set up. Returning the slot by reference lets setAnalyticsSink swap the
// pointer in place.
std::shared_ptr<AnalyticsSink>& sinkSlot() {
    static std::shared_ptr<AnalyticsSink> sink = std::make_shared<LogAnalyticsSink>();
    return sink;
}

}  // namespace

const std::vector<std::string> StaticFunction::LevelSettingFillBox = makeFillBox();

// ---- analytics ----------------------------------------------------------------

void StaticFunction::setAnalyticsSink(std::shared_ptr<AnalyticsSink> sink) {
    sinkSlot() = sink ? std::move(sink) : std::make_shared<LogAnalyticsSink>();
}

// The reference carries no ownership, so fetch it again after setAnalyticsSink instead of keeping
// it.
AnalyticsSink& StaticFunction::analyticsSink() { return *sinkSlot(); }

void StaticFunction::SendEvent(const std::string& event_name, const AnalyticsParams& dict, bool isLevelSend) {
    // The three send helpers below all come through here, so this one test silences them too.
    if (GameSetting::isDeveloperBuild()) return;
    sinkSlot()->send(event_name, dict, isLevelSend);
}

void StaticFunction::sendLevelStart(int levelNumber, const std::string& levelName, const std::string& levelType,
                                    int levelCount, int levelLoop, bool isLevelSend) {
    SendEvent("level_start",
              {{"level_number", levelNumber},
               {"level_name", levelName},
               {"level_type", levelType},
               {"level_count", levelCount},
               {"level_loop", levelLoop}},
              isLevelSend);
}

void StaticFunction::sendLevelFinish(int levelNumber, const std::string& levelName, const std::string& result,
                                     int timeSeconds, int levelCount, int levelLoop, const AnalyticsValue& progress,
                                     const std::string& levelType, bool isLevelSend) {
    SendEvent("level_finish",
              {{"level_number", levelNumber},
               {"level_name", levelName},
               {"result", result},
               {"time", timeSeconds},
               {"level_count", levelCount},
               {"level_loop", levelLoop},
               {"progress", progress},
               {"level_type", levelType}},
              isLevelSend);
}

void StaticFunction::sendSkinUnlock(int skinIndex) {
    SendEvent("skin_unlock",
              {{"skin_type", std::string("skin")},
               {"skin_name", "skill_id=" + std::to_string(skinIndex)},
               {"unlock_type", std::string("random_ads")},
               {"skin_rarity", std::string("common")}},
              false);
}

// ---- contracts and levels ------------------------------------------------------

int StaticFunction::getLoopCount() {
    GameControll* gc = GameControll::gameControll.get();
    if (!gc) return 1;
    return getLoopCount(gc->CurrContract());
}

// Steps the contract back by contractsLoop until it is within MaxLevelContracts, counting the
// steps. If the maximum were 10 and the loop 5, contract 17 would go to 12 and then 7, giving pass
// 3. contractsLoop has to be positive for the loop to end.
int StaticFunction::getLoopCount(int contract) {
    if (contract <= GameSetting::MaxLevelContracts) return 1;
    int loop = 1;
    while (contract > GameSetting::MaxLevelContracts) {
        ++loop;
        contract -= GameSetting::contractsLoop;
    }
    return loop;
}

bool StaticFunction::isFirstLevel(int contract, int lvl) {
    LevelBuilder* catalog = LevelBuilder::levelBuilder.get();
    return catalog && catalog->getCurrLvlInContract(contract, lvl) == 1;
}

// The contract number indexes the table directly, with no shift by one. The range check covers the
// contract; lvl goes to the row as given.
std::string StaticFunction::levelCell(int contract, int lvl) {
    const GameConfig* table = GoogleSheetToJson::gameConfig.get();
    if (!table || contract < 0 || contract >= int(table->contracts.size())) return "";
    return table->contracts[contract].lvl(lvl);
}

// Takes the letters r and f out of the cell wherever they stand, so "r 150" gives "150".
// getIkonLvl reads the same two letters as race and fps marks, so a new mark has to be handled in
// both.
std::string StaticFunction::getLvlRevard(int contract, int lvl) {
    std::string cell = levelCell(contract, lvl);
    std::erase_if(cell, [](char c) { return c == 'r' || c == 'f'; });
    return trim(cell);
}

std::string StaticFunction::getNextBossLvlReward(int contract) {
    // The boss closes the contract: 4 levels in contract 1, 7 in contract 2, 10 after.
    const int levels = contract < 2 ? 4 : contract == 2 ? 7 : 10;
    return getLvlRevard(contract, levels);
}

std::string StaticFunction::getIkonLvl(int contract, int lvl) {
    const std::string cell = levelCell(contract, lvl);
    // The order decides for cells that match more than once: "r-1" is a shop, and a cell with both
    // r and f is a race. An empty cell matches nothing and gives "none".
    if (contains(cell, "-1")) return "icon_shop";
    if (contains(cell, "r")) return "icon_race";
    if (contains(cell, "f")) return "icon_fps";
    return "none";
}

int StaticFunction::getCurrLevelFilBoxProcent(int currLevel, const std::string& startOrEnd) {
    // Entry 0 is the single word "null" with no fields to index, so levels of 0 or less must not
    // reach the split; they come back unchanged. Levels past the list give 0.
    if (currLevel <= 0) return currLevel;
    if (currLevel >= int(LevelSettingFillBox.size())) return 0;
    const std::vector<std::string> fields = splitText(LevelSettingFillBox[currLevel], ',');
    // Field 3 is the start and field 4 the end, and any text other than "start" selects the end.
    // For level 2, " 33" or " 66" keeps its blank after the split, which parseCell trims.
    return parseCell(fields[startOrEnd == "start" ? 3 : 4], "box fill");
}

// ---- heroes and perks ------------------------------------------------------------

namespace {

// One search serves both hero tables, whose types differ but share rows(), heroID and lvl(). The
// first row with the hero's id decides.
template <class Table> int heroLevelCell(const std::shared_ptr<Table>& table, int currLvl, const std::string& hId) {
    if (!table) return 0;
    for (const auto& row : table->rows()) {
        if (row.heroID != hId) continue;
        const std::string& cell = row.lvl(currLvl);
        // An empty cell is 0 without a warning; text that is no number also gives 0 but is logged.
        return cell.empty() ? 0 : parseCell(cell, "hero level cell");
    }
    return 0;
}

}  // namespace

int StaticFunction::getCostUpgrade(int currLvl, const std::string& hId) {
    return heroLevelCell(GoogleSheetToJson::heroLevelsCostUpgradeConfig, currLvl, hId);
}

int StaticFunction::getTokenReward(int currLvl, const std::string& hId) {
    return heroLevelCell(GoogleSheetToJson::moreTokenUpgradeConfig, currLvl, hId);
}

// The pointer leads into the table's own rows, so it is good for no longer than they are.
const HeroLevelsConfigRow* StaticFunction::getHeroLevelConfigRow(const std::string& heroID) {
    const HeroLevelsConfig* table = GoogleSheetToJson::heroLevelsConfig.get();
    if (!table) return nullptr;
    for (const HeroLevelsConfigRow& row : table->heroLevelsConfigRow)
        if (row.heroID == heroID) return &row;
    return nullptr;
}

std::string StaticFunction::getPerkInfoText(const std::string& perkName) {
    static const std::map<std::string, std::string> texts{
        {"prk_hdHunter", "x3 MONEY PER KILL"}, {"prk_explosive", "EXPLOSIVE BULLETS"},
        {"prk_double", "DOUBLE SHOT"},         {"prk_health", "HEALTH +15"},
        {"prk_vampire", "HEALING FOR KILLS"},  {"prk_electric", "SHOCK BULLETS"},
        {"prk_buckshot", "BUCKSHOT"},          {"prk_armor_s", "ARMOR +25%"},
        {"prk_reload", "RELOADING SPEED +15%"}, {"prk_armor_b", "ARMOR +50%"},
        {"prk_bullet", "BULLET +1"},           {"skin_2", "NEW SKIN"},
        {"skin_3", "NEW SKIN"},
    };
    auto it = texts.find(perkName);
    // An unknown perk name gives empty text, which callers can test for.
    return it == texts.end() ? std::string() : it->second;
}

// ---- bullet rays --------------------------------------------------------------------

bool StaticFunction::isSkippedShot(const eng::Transform& tr) {
    const std::string& n = tr.name();
    const std::string& t = tr.tag();
    if (n == "collider") return true;
    // Name parts match anywhere and are case-sensitive: "Gun" catches "Gun_02" but not "gun_02".
    for (const char* part : {"killBoxExplosiv", "saveArea", "Escape_Zone", "Gun", "Revolver", "Bullet_trail", "killBox"})
        if (contains(n, part)) return true;
    // A name with "hat" is passed through unless the object is tagged "Human", so "hat_1" with
    // that tag can still be hit.
    if (contains(n, "hat") && t != "Human") return true;
    return contains(n, "rule") || contains(n, "siga") || contains(n, "rifle");
}

bool StaticFunction::isBreakAfterShot(const eng::Transform& tr) {
    const std::string& n = tr.name();
    const std::string& t = tr.tag();
    // The bullet flies on through people, hats, explosives, traps and cars; the exception is a car
    // part named with "forShotRB", which stops it. Objects with other tags stop it unless their
    // name contains "hat".
    return t != "Human" && !contains(n, "hat") && t != "explosiv" && t != "traps" &&
           (t != "car" || contains(n, "forShotRB"));
}

// Gives one piece more than there are separators and keeps empty ones, so "a,,b" yields "a", ""
// and "b", and "a," yields "a" and "". Blanks are not trimmed.
std::vector<std::string> StaticFunction::splitText(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}
