/*
 * Fills the shared config tables, either from offline resources or, in a developer build, from
 * downloaded sheets. On the developer path setSources() sets links and cache paths, GetConfig()
 * turns each sheet's CSV into a JSON array and writes it to the cache file, and only then are the
 * tables read from those files. Tables still null after that come from the offline resources.
 * Download and table loading meet only in the cache file, so a table can load from an earlier
 * download when today's fails.
 */
#include "game/config/GoogleSheetToJson.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "game/config/ConfigRowReader.h"
#include "game/config/SheetText.h"

// The tables are static and outlive the component. Loading swaps the pointer and does not edit
// rows in place, so code holding a copy of the old pointer keeps the old rows.
std::shared_ptr<GameConfig> GoogleSheetToJson::gameConfig;
std::shared_ptr<PercConfig> GoogleSheetToJson::percConfig;
std::shared_ptr<WeaponConfig> GoogleSheetToJson::weaponConfig;
std::shared_ptr<ChestRoomConfig> GoogleSheetToJson::chestRoomConfig;
std::shared_ptr<LootBoxConfigs> GoogleSheetToJson::lootBoxConfig;
std::shared_ptr<HeroLevelsConfig> GoogleSheetToJson::heroLevelsConfig;
std::shared_ptr<HeroLevelsCostUpgradeConfig> GoogleSheetToJson::heroLevelsCostUpgradeConfig;
std::shared_ptr<MoreTokenUpgradeConfig> GoogleSheetToJson::moreTokenUpgradeConfig;
std::shared_ptr<LocalisationConfig> GoogleSheetToJson::localisationConfig;
eng::Ref<GoogleSheetToJson> GoogleSheetToJson::googleSheetToJson;

ENG_COMPONENT(GoogleSheetToJson) {}

namespace {

// Wraps the bare array as {"<array field>": [...]} and reads it into a new holder.
template <class Holder>
std::shared_ptr<Holder> readTable(const std::string& arrayText, const std::string& from) {
    auto holder = std::make_shared<Holder>();
    // For chest rooms the text [{"minMoney":"5"}] becomes {"chestRooms":[{"minMoney":"5"}]}. The
    // same constant is used to wrap and to look up, so the two can't drift apart.
    std::string wrapped = "{\"" + std::string(Holder::arrayField) + "\":" + arrayText + "}";
    std::string error;
    if (!config_rows::readRows(wrapped, Holder::arrayField, holder->rows(), error)) {
        eng::Debug::logError("config " + from + ": " + error);
        // Null means the text could not be read. An empty array is a good table with no rows.
        return nullptr;
    }
    return holder;
}

// Offline resources always replace the table; a missing or broken one
// leaves it without rows.
template <class Holder>
void loadOffline(std::shared_ptr<Holder>& slot, const std::string& resource) {
    // From here each path ends with a holder in the slot, so after an offline load the pointer is
    // not null even when there are no rows.
    slot.reset();
    auto text = eng::Resources::loadText(resource);
    if (!text) {
        eng::Debug::logError("config resource missing: " + resource);
        slot = std::make_shared<Holder>();
        return;
    }
    slot = readTable<Holder>(*text, resource);
    if (!slot) slot = std::make_shared<Holder>();
}

// A missing cache file leaves the table as it was. A damaged one does too:
// the table already loaded is better than none.
template <class Holder>
void loadCache(std::shared_ptr<Holder>& slot, const std::string& path) {
    std::string text;
    if (path.empty() || !eng::Paths::readFile(path, text)) return;
    // The new table is built completely before it takes the slot, so a failed read never disturbs
    // the current rows.
    if (auto table = readTable<Holder>(text, path)) slot = std::move(table);
}

template <class Holder>
size_t rowCount(const std::shared_ptr<Holder>& slot) {
    return slot ? slot->rows().size() : 0;
}

}  // namespace

void GoogleSheetToJson::awake() {
    googleSheetToJson = eng::Ref<GoogleSheetToJson>(this);
    Init();
}

void GoogleSheetToJson::onDestroy() {
    // Clears the entry only if it still points here, so a later instance stays registered.
    if (googleSheetToJson.get() == this) googleSheetToJson = {};
}

void GoogleSheetToJson::Init() {
    eng::Debug::log("Google Init start time:" + std::to_string(eng::Time::realtimeSinceStartup()));
    // The offline tables are used both when no developerBuild callback is set and when it returns
    // false.
    if (!developerBuild || !developerBuild()) {
        loadAllOffline();
        return;
    }
    // The order matters: the downloads and the cache loads both read the records filled here, the
    // cache must be written before it is read, and the fallback must come last to see which tables
    // are still null.
    setSources();
    for (const RecordInfo* rec : sources()) GetConfig(*rec);
    updateAllFromCache();
    fillMissingFromOffline();
}

// A developer build that has never downloaded a sheet (no network, no link)
// would otherwise play with empty tables.
void GoogleSheetToJson::fillMissingFromOffline() {
    // Missing means a null pointer, not an empty table: a cached sheet that was read but has no
    // rows is kept. The loaders are passed as plain function pointers, so they have to be static
    // methods.
    auto fill = [](bool missing, void (*load)(), const char* name) {
        if (!missing) return;
        eng::Debug::logWarning(std::string("no cached ") + name + ", using the offline table");
        load();
    };
    fill(!gameConfig, gameConfigLocal, "contracts");
    fill(!percConfig, percConfigLocal, "perks");
    fill(!weaponConfig, weaponConfigLocal, "weapons");
    fill(!chestRoomConfig, chestRoomConfigLocal, "chest rooms");
    fill(!lootBoxConfig, lootBoxConfigLocal, "loot boxes");
    fill(!heroLevelsConfig, heroLevelsConfigLocal, "hero levels");
    fill(!heroLevelsCostUpgradeConfig, heroLevelsCostUpgradeConfigLocal, "upgrade prices");
    fill(!moreTokenUpgradeConfig, moreTokenUpgradeConfigLocal, "token rewards");
    fill(!localisationConfig, loadlLocalLocalisation, "texts");
}

void GoogleSheetToJson::setSources() {
    struct Source {
        RecordInfo GoogleSheetToJson::*rec;
        const char* key;
        const char* cacheFile;
    };
    // Ties each record to its key under "sheets" in the settings and to its file in the data
    // folder. A new sheet needs a line here and also in sources(), or it is not downloaded.
    static const Source table[] = {
        {&GoogleSheetToJson::info, "info", "/GameConfig.sav"},
        {&GoogleSheetToJson::infoPerc, "infoPerc", "/PercConfig.sav"},
        {&GoogleSheetToJson::infoWeapon, "infoWeapon", "/WeaponConfig.sav"},
        {&GoogleSheetToJson::infoChestRoom, "infoChestRoom", "/ChestRoomConfig.sav"},
        {&GoogleSheetToJson::infoLootBox, "infoLootBox", "/LootBoxConfig.sav"},
        {&GoogleSheetToJson::infoHeroLevel, "infoHeroLevel", "/HeroLevelConfig.sav"},
        {&GoogleSheetToJson::infoHeroLevelsCostUpgrade, "infoHeroLevelsCostUpgrade", "/HeroLevelsCostUpgrade.sav"},
        {&GoogleSheetToJson::infoMoreTokenUpgrade, "infoMoreTokenUpgrade", "/MoreTokenUpgrade.sav"},
        {&GoogleSheetToJson::infoLocalisationConfig, "infoLocalisationConfig", "/Localisation.sav"},
    };
    nlohmann::json settings = nlohmann::json::object();
    if (auto text = eng::Resources::loadText("settings/sheets")) {
        // Parsing is told not to throw; bad text gives a discarded value, which the object test
        // below also catches.
        settings = nlohmann::json::parse(*text, nullptr, false);
        if (!settings.is_object()) {
            eng::Debug::logError("settings/sheets: not a JSON object; no sheet links");
            settings = nlohmann::json::object();
        }
    } else {
        eng::Debug::logError("settings/sheets missing; no sheet links");
    }
    // A missing or non-integer timeout leaves the current value in place.
    if (auto t = settings.find("timeoutMs"); t != settings.end() && t->is_number_integer())
        downloadTimeoutMs = t->get<long>();
    const nlohmann::json links = settings.value("sheets", nlohmann::json::object());
    const std::string dataDir = eng::Paths::persistentDataPath();
    for (const Source& s : table) {
        RecordInfo& rec = this->*s.rec;
        auto link = links.find(s.key);
        // An absent or non-text link becomes an empty Url, which GetConfig() refuses before going
        // to the network. The cache path is set regardless, so an earlier download can still be
        // loaded.
        rec.Url = link != links.end() && link->is_string() ? link->get<std::string>() : std::string();
        rec.Asset = dataDir + s.cacheFile;
    }
}

std::vector<const RecordInfo*> GoogleSheetToJson::sources() const {
    return {&info,          &infoPerc,      &infoWeapon,
            &infoChestRoom, &infoLootBox,   &infoHeroLevel,
            &infoHeroLevelsCostUpgrade, &infoMoreTokenUpgrade, &infoLocalisationConfig};
}

// Turns a sheet's edit link into its CSV export link: the ending "/edit#gid=5" becomes
// "/export?format=csv&gid=5". Question marks are dropped before the replacement, so "/edit?#gid=5"
// gives the same result and the one that the export form needs is kept.
std::string GoogleSheetToJson::exportLink(const std::string& sheetLink) {
    std::string link;
    for (char c : sheetLink)
        if (c != '?') link += c;
    const std::string from = "/edit#", to = "/export?format=csv&";
    // The search resumes behind the inserted text, so it is not scanned again.
    for (size_t at = link.find(from); at != std::string::npos; at = link.find(from, at + to.size()))
        link.replace(at, from.size(), to);
    return link;
}

// Failures are thrown as exceptions and logged at the end, so one bad sheet does not stop the
// caller's loop over the others. The file is written last; a failed download or conversion leaves
// the earlier cache file as it was.
void GoogleSheetToJson::GetConfig(const RecordInfo& rec) {
    try {
        if (rec.Url.empty()) throw std::runtime_error("no sheet link set for " + rec.Asset);
        std::string data;
        if (!rec.Asset.empty()) {
            eng::HttpResponse reply = eng::Http::get(exportLink(rec.Url), downloadTimeoutMs);
            if (!reply.success()) {
                std::string why = reply.ok ? "HTTP status " + std::to_string(reply.status) : reply.error;
                throw std::runtime_error("\"" + rec.Url + "\": " + why);
            }
            data = sheet_text::asUtf8Text(reply.body);
        }
        // Must come before the conversion, which splits the text at line breaks and would cut a
        // cell spanning two lines into two broken rows.
        data = JoinMultilineCells(data);
        std::string json = ConvertToArrayJson(data);
        if (!eng::Paths::writeFileAtomic(rec.Asset, json))
            throw std::runtime_error("cannot write " + rec.Asset);
        if (rec.Asset == infoLocalisationConfig.Asset) eng::Debug::log("JSON LOCAL:" + json);
    } catch (const std::exception& e) {
        eng::Debug::logError(std::string("Updated error ") + e.what());
    }
}

// Copies the text between matches unchanged and, inside a match, writes each line break as the two
// characters backslash and n. The rest of the document keeps its real line breaks, which still
// separate the rows.
std::string GoogleSheetToJson::JoinMultilineCells(const std::string& data) {
    std::string out;
    out.reserve(data.size());
    size_t copied = 0;
    for (const Regex::Match& m : multilineRegex().matches(data)) {
        out.append(data, copied, m.begin - copied);
        for (size_t i = m.begin; i < m.end; ++i) {
            if (data[i] == '\n')
                out += "\\n";
            else
                out += data[i];
        }
        copied = m.end;
    }
    // Adds what follows the last match, or the whole text when nothing matched.
    out.append(data, copied, std::string::npos);
    return out;
}

// Leaves the fields of one line in _csvBuffer, replacing those of the previous call, so the caller
// must copy them before parsing another line.
void GoogleSheetToJson::ParseCsvLine(const std::string& data) {
    _csvBuffer.clear();
    for (const Regex::Match& m : parseRegex().matches(data)) {
        std::string field = sheet_text::trim(std::string_view(data).substr(m.begin, m.end - m.begin));
        // The outer quotes go first and doubled ones are halved afterwards. A wrapping cell of six
        // quotes loses two, and the remaining four become the "" that ConvertToArrayJson()
        // expects; the other order would leave a single quote. The size test keeps a lone quote
        // from counting as both ends.
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
        _csvBuffer.push_back(sheet_text::replaceAll(field, "\"\"", "\""));
    }
}

std::vector<std::vector<std::string>> GoogleSheetToJson::CsvToArray(const std::string& data) {
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : sheet_text::splitLines(data)) {
        ParseCsvLine(line);
        if (_csvBuffer.empty()) continue;
        // The first line kept, the header, sets the width: under five names a line of four fields
        // is dropped. A dropped line takes no row, so the rows after it move up by one index.
        if (lines.empty() || _csvBuffer.size() == lines.front().size()) {
            lines.push_back(_csvBuffer);
        } else {
            eng::Debug::logWarning("Invalid csv line, skipping.");
        }
    }
    return lines;
}

// Builds the JSON text from a names line, a wrapping line and data lines. With names id, name,
// note, wrappings empty, "" and IGNORE, and the data 7, Bob, x, the result is
// [{"id":7,"name":"Bob"}].
std::string GoogleSheetToJson::ConvertToArrayJson(const std::string& data) {
    auto lines = CsvToArray(data);
    if (lines.size() < 2)
        throw ConvertError(
            "Invalid header data: first line should contains field names, second line - pair of wrapping chars.");
    const auto& header = lines[0];
    const auto& wrapping = lines[1];
    std::vector<bool> ignored(header.size());
    for (size_t c = 0; c < header.size(); ++c) {
        const std::string& w = wrapping[c];
        ignored[c] = sheet_text::iequals(w, "IGNORE");
        // Checking all wrappings up front means the loop below meets only the empty one and the
        // three pairs, so taking the first and last character of a pair always works.
        if (!(w.empty() || w == "[]" || w == "{}" || w == "\"\"" || ignored[c]))
            throw ConvertError("Invalid wrapper data for \"" + header[c] + "\" field.");
    }
    std::string out = "[";
    // Data starts at the third line. With only the two leading lines the result is "[]", a table
    // without rows.
    for (size_t r = 2; r < lines.size(); ++r) {
        if (r > 2) out += ",";
        out += "{";
        // Tracks whether a field has been written, not whether this is column 0, since that column
        // may be ignored and must not leave a leading comma.
        bool first = true;
        for (size_t c = 0; c < header.size(); ++c) {
            if (ignored[c]) continue;
            if (!first) out += ",";
            first = false;
            out += "\"" + header[c] + "\":";
            const std::string& w = wrapping[c];
            const std::string& cell = lines[r][c];
            // An unwrapped cell goes in as it stands and must itself be JSON, such as 12 or true.
            // Only quoted cells are escaped. A bracket pair goes around the raw cell, so 1,2 under
            // "[]" becomes [1,2].
            if (w.empty())
                out += cell;
            else if (w == "\"\"")
                out += "\"" + sheet_text::escapeForJsonString(cell) + "\"";
            else
                out += w.front() + cell + w.back();
        }
        out += "}";
    }
    out += "]";
    return out;
}

// Both expressions are built on first use and then kept, because parseRegex() is needed again for
// each line of a sheet.
const Regex& GoogleSheetToJson::multilineRegex() {
    if (!multilineRegex_) multilineRegex_ = std::make_unique<Regex>(CsvMultilineFixRegex);
    return *multilineRegex_;
}

const Regex& GoogleSheetToJson::parseRegex() {
    if (!parseRegex_) parseRegex_ = std::make_unique<Regex>(CsvParseRegex);
    return *parseRegex_;
}

void GoogleSheetToJson::gameConfigLocal() { loadOffline(gameConfig, "json/gamaConfOffline"); }
void GoogleSheetToJson::percConfigLocal() { loadOffline(percConfig, "json/percConfOffline"); }
void GoogleSheetToJson::weaponConfigLocal() { loadOffline(weaponConfig, "json/weaponConfOffline"); }
void GoogleSheetToJson::chestRoomConfigLocal() { loadOffline(chestRoomConfig, "json/chestRoomConfOffline"); }
void GoogleSheetToJson::lootBoxConfigLocal() { loadOffline(lootBoxConfig, "json/lootBoxConfOffline"); }
void GoogleSheetToJson::heroLevelsConfigLocal() { loadOffline(heroLevelsConfig, "json/heroLevelConfOffline"); }
void GoogleSheetToJson::heroLevelsCostUpgradeConfigLocal() {
    loadOffline(heroLevelsCostUpgradeConfig, "json/heroLevelsCostUpgradeOffline");
}
void GoogleSheetToJson::moreTokenUpgradeConfigLocal() {
    loadOffline(moreTokenUpgradeConfig, "json/moreTokenUpgradeOffline");
}
void GoogleSheetToJson::loadlLocalLocalisation() { loadOffline(localisationConfig, "json/Localisation"); }

// Needs no records or cache paths, so it can run without setSources().
void GoogleSheetToJson::loadAllOffline() {
    gameConfigLocal();
    percConfigLocal();
    weaponConfigLocal();
    chestRoomConfigLocal();
    lootBoxConfigLocal();
    heroLevelsConfigLocal();
    heroLevelsCostUpgradeConfigLocal();
    moreTokenUpgradeConfigLocal();
    loadlLocalLocalisation();
    eng::Debug::log("RELEASE CONFIG:" + std::to_string(rowCount(gameConfig)));
}

// Each of these reloads one table from its cache file, without downloading. With an empty path or
// no file the current table stays, so the row counts logged below may be those of an older load.
void GoogleSheetToJson::UpdateConfigContract() { loadCache(gameConfig, info.Asset); }
void GoogleSheetToJson::UpdateConfigPerc() { loadCache(percConfig, infoPerc.Asset); }
void GoogleSheetToJson::UpdateConfigWeapon() { loadCache(weaponConfig, infoWeapon.Asset); }
void GoogleSheetToJson::UpdateConfigChestRoom() { loadCache(chestRoomConfig, infoChestRoom.Asset); }
void GoogleSheetToJson::UpdateConfigLootBoxRoom() { loadCache(lootBoxConfig, infoLootBox.Asset); }
void GoogleSheetToJson::UpdateConfigHeroLevel() {
    loadCache(heroLevelsConfig, infoHeroLevel.Asset);
    eng::Debug::log("heroLevelsConfig:" + std::to_string(rowCount(heroLevelsConfig)));
}
void GoogleSheetToJson::UpdateConfigheroLevelsCostUpgrade() {
    loadCache(heroLevelsCostUpgradeConfig, infoHeroLevelsCostUpgrade.Asset);
    eng::Debug::log("heroLevelsCostUpgradeConfig:" + std::to_string(rowCount(heroLevelsCostUpgradeConfig)));
}
void GoogleSheetToJson::UpdateConfigMoreTokenUpgrede() {
    loadCache(moreTokenUpgradeConfig, infoMoreTokenUpgrade.Asset);
    eng::Debug::log("moreTokenUpgradeConfig:" + std::to_string(rowCount(moreTokenUpgradeConfig)));
}
void GoogleSheetToJson::UpdateConfigLocalisation() {
    loadCache(localisationConfig, infoLocalisationConfig.Asset);
    eng::Debug::log("localisationConfig:" + std::to_string(rowCount(localisationConfig)));
}

void GoogleSheetToJson::updateAllFromCache() {
    UpdateConfigContract();
    UpdateConfigPerc();
    UpdateConfigWeapon();
    UpdateConfigChestRoom();
    UpdateConfigLootBoxRoom();
    UpdateConfigHeroLevel();
    UpdateConfigheroLevelsCostUpgrade();
    UpdateConfigMoreTokenUpgrede();
    UpdateConfigLocalisation();
}

// Drops only these references; a table still held elsewhere lives on. The null pointers count as
// missing for fillMissingFromOffline().
void GoogleSheetToJson::clearTables() {
    gameConfig.reset();
    percConfig.reset();
    weaponConfig.reset();
    chestRoomConfig.reset();
    lootBoxConfig.reset();
    heroLevelsConfig.reset();
    heroLevelsCostUpgradeConfig.reset();
    moreTokenUpgradeConfig.reset();
    localisationConfig.reset();
}
