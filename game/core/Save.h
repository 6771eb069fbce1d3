#pragma once
// The player's whole progress as one record, kept in one file (SaveFile).
// Fields are in file order. Strings and arrays may be absent (null) in a
// record read from an older file, as in the .NET record the file format
// comes from; repair() fills them in.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class Save {
public:
    Save();

    int32_t money = 0;
    int32_t token = 0;
    int32_t currConstact = 1;
    int32_t currLevel = 1;
    int32_t levelCountForAds = 0;
    float timeToDamageHeroHelp = 0;
    bool musucEnable = true;
    bool vibroEnable = true;
    bool setGDPR = false;
    bool closeStar = false;
    int32_t countRateShow = 0;
    bool doNotShowStar = false;
    std::optional<std::string> timeToCloseStar = std::string();
    std::optional<std::vector<int32_t>> openSkinPers;
    int32_t currSkinPers = 0;
    std::optional<std::vector<int32_t>> openNormalWeapon;
    std::optional<std::vector<int32_t>> openEpicWeapon;
    int32_t currWeapon = 0;
    int32_t maxHPHero = 100;
    int32_t maxDefenceHero = 100;
    int32_t currHPHero = 100;
    int32_t currDefenceHero = 0;
    int32_t damageHero = 60;
    int32_t currStarCops = 0;
    int32_t bulletCountNew = 0;
    float reloadSpeed = 1.0f;
    float moreMoneyPerk = 1.0f;
    bool secondLifePerk = false;
    bool lvl_13_ready = false;
    bool lvl_23_ready = false;
    bool explosivBulletPerk = false;
    bool freezBulletPerk = false;
    bool electroBulletPerk = false;
    bool twizeShotPerk = false;
    bool buckShotPerk = false;
    bool threeAmmoPerk = false;
    float sensivity = 2.5f;
    float sensivityIdle = 5.0f;
    float sensivityFPS = 2.5f;
    float sensivityFPSIdle = 5.0f;
    float sensScope = 6.0f;
    int32_t keyCount = 0;
    std::optional<std::string> keyPicked = std::string();
    int32_t chestRoomId = 1;
    int32_t lootBoxRoomId = 1;
    bool lootBoxLoadNextStage = false;
    std::optional<std::vector<std::string>> lootBoxHeroOpen;
    std::optional<std::vector<std::string>> HeroData;
    std::optional<std::string> currHeroId = std::string("H_1");
    std::optional<std::string> newHeroAttempt = std::string();

    // A record with every field at its zero value and every string and
    // array absent: what an older file that lacks a field leaves in it.
    static Save blank();

    static std::vector<int32_t> defaultOpenSkinPers();
    static std::vector<int32_t> defaultOpenNormalWeapon();
    static std::vector<int32_t> defaultOpenEpicWeapon();
    static std::vector<std::string> defaultLootBoxHeroOpen();
    // "H_n,1,1,[open|close|close],[close|close|close|close|close|close]" for n = 1..6.
    static std::vector<std::string> defaultHeroData();

    // The level controller's repair on load; true when the record must be
    // written back.
    bool repair();
    // The lobby screens' repair: a missing skin list is created and the
    // first skin is always owned. True when something changed.
    bool repairOpenSkinPers();
    // The loot-box screen's repair. True when it created the list.
    bool repairLootBoxHeroOpen();
    // The hero lobby's repair of the hero id and hero entries.
    bool repairHeroes();

    // Every field in file order, for the file format and for tests.
    using FieldPtr = std::variant<int32_t Save::*, float Save::*, bool Save::*, std::optional<std::string> Save::*,
                                  std::optional<std::vector<int32_t>> Save::*,
                                  std::optional<std::vector<std::string>> Save::*>;
    struct Field {
        const char* name;
        FieldPtr ptr;
    };
    static const std::vector<Field>& fields();

private:
    struct Blank {};
    // Every list absent; the rest at the initial values above.
    explicit Save(Blank);
};
