#pragma once
// The configuration loader of the boot scene. It fills the nine tuning tables
// once on creation: from the offline resources "json/..." normally, and in a
// developer build from the online spreadsheet, downloaded sheet by sheet as
// CSV, converted to JSON arrays and cached in the data folder.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/config/ChestRoomConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroLevelsConfig.h"
#include "game/config/HeroLevelsCostUpgradeConfig.h"
#include "game/config/LocalisationConfig.h"
#include "game/config/LootBoxConfigs.h"
#include "game/config/MoreTokenUpgradeConfig.h"
#include "game/config/PercConfig.h"
#include "game/config/RecordInfo.h"
#include "game/config/Regex.h"
#include "game/config/WeaponConfig.h"

class GoogleSheetToJson : public eng::Component {
public:
    // Row and holder types by the names the loader's users know them under.
    using LevelConfig = ::LevelConfig;
    using PercConfigs = ::PercConfigs;
    using WeaponConfigs = ::WeaponConfigs;
    using ChestRoomConfigs = ::ChestRoomConfigs;
    using LootBoxConfigRow = ::LootBoxConfigRow;
    using HeroLevelsConfigRow = ::HeroLevelsConfigRow;
    using HeroLevelsCostUpgradeConfigRow = ::HeroLevelsCostUpgradeConfigRow;
    using MoreTokenUpgradeConfigRow = ::MoreTokenUpgradeConfigRow;
    using LocalisationConfigRow = ::LocalisationConfigRow;

    // A bad header or wrapping line of a sheet.
    struct ConvertError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The tables; empty until loaded. A reload puts new holders here, so a
    // user holding the old one keeps valid rows.
    static std::shared_ptr<GameConfig> gameConfig;
    static std::shared_ptr<PercConfig> percConfig;
    static std::shared_ptr<WeaponConfig> weaponConfig;
    static std::shared_ptr<ChestRoomConfig> chestRoomConfig;
    static std::shared_ptr<LootBoxConfigs> lootBoxConfig;
    static std::shared_ptr<HeroLevelsConfig> heroLevelsConfig;
    static std::shared_ptr<HeroLevelsCostUpgradeConfig> heroLevelsCostUpgradeConfig;
    static std::shared_ptr<MoreTokenUpgradeConfig> moreTokenUpgradeConfig;
    static std::shared_ptr<LocalisationConfig> localisationConfig;
    static eng::Ref<GoogleSheetToJson> googleSheetToJson;

    // A quoted section (doubled quotes and line breaks inside).
    std::string CsvMultilineFixRegex = R"("([^"]|""|\n)*")";
    // One field: after the line start or a comma, quoted or up to the next comma.
    std::string CsvParseRegex = R"((?<=^|,)("(?:[^"]|"")*"|[^,]*))";

    RecordInfo info, infoPerc, infoWeapon, infoChestRoom, infoLootBox, infoHeroLevel,
        infoHeroLevelsCostUpgrade, infoMoreTokenUpgrade, infoLocalisationConfig;

    GoogleSheetToJson() { _csvBuffer.reserve(32); }

    void awake() override;
    void onDestroy() override;

    // Developer build: download the nine sheets, then load them from the
    // cache files. Otherwise: load the offline resources.
    void Init();
    // Downloads one sheet and replaces its cache file; failures are logged
    // ("Updated error ...") and leave the old cache file as it was.
    void GetConfig(const RecordInfo& rec);
    // Reads the sheet links (content "settings/sheets") into the nine sources.
    void setSources();

    // CSV text -> JSON array text. Throws ConvertError on a bad header.
    std::string ConvertToArrayJson(const std::string& data);
    std::vector<std::vector<std::string>> CsvToArray(const std::string& data);
    // The fields of one line, left in _csvBuffer.
    void ParseCsvLine(const std::string& data);
    // Line breaks inside quoted sections become the two characters "\n", so
    // each CSV line is one text line and the JSON reader reads a line feed.
    std::string JoinMultilineCells(const std::string& data);
    // "https://.../edit#gid=7" -> "https://.../export?format=csv&gid=7".
    static std::string exportLink(const std::string& sheetLink);

    const std::vector<std::string>& csvBuffer() const { return _csvBuffer; }

    // Offline resources; these always replace the table.
    static void gameConfigLocal();
    static void percConfigLocal();
    static void weaponConfigLocal();
    static void chestRoomConfigLocal();
    static void lootBoxConfigLocal();
    static void heroLevelsConfigLocal();
    static void heroLevelsCostUpgradeConfigLocal();
    static void moreTokenUpgradeConfigLocal();
    static void loadlLocalLocalisation();
    // All nine, in order, then "RELEASE CONFIG:" and the contract rows.
    static void loadAllOffline();

    // Cache files; a missing file leaves the table as it was.
    void UpdateConfigContract();
    void UpdateConfigPerc();
    void UpdateConfigWeapon();
    void UpdateConfigChestRoom();
    void UpdateConfigLootBoxRoom();
    void UpdateConfigHeroLevel();
    void UpdateConfigheroLevelsCostUpgrade();
    void UpdateConfigMoreTokenUpgrede();
    void UpdateConfigLocalisation();
    void updateAllFromCache();
    // Tables no cache file supplied come from the offline resources.
    static void fillMissingFromOffline();

    // Whether this is a developer build. The game core answers
    // (GameSetting::isDeveloperBuild); unset, the tables load as in a release.
    static inline bool (*developerBuild)() = nullptr;
    // Empties every table (tests, shutdown).
    static void clearTables();

    // Time-out of each sheet download.
    long downloadTimeoutMs = 10000;

private:
    std::vector<std::string> _csvBuffer;
    std::unique_ptr<Regex> multilineRegex_;
    std::unique_ptr<Regex> parseRegex_;

    const Regex& multilineRegex();
    const Regex& parseRegex();
    std::vector<const RecordInfo*> sources() const;
};
