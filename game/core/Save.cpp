/*
 * Builds default and blank player records, mends loaded ones and lists the fields for code that
 * walks over them. The serializer fills a record from blank(), so whatever the file lacks stays
 * zero or absent until a repair method gives it a usable value. When repair() reports true,
 * SaveFile::readRepaired() writes the record back. The field table drives blank() as well as
 * encoding and decoding.
 */
#include "game/core/Save.h"

namespace {
// Arrays indexed by skin, weapon or loot-box row must hold every slot.
constexpr size_t kSkins = 6;
constexpr size_t kNormalWeapons = 6;
constexpr size_t kEpicWeapons = 5;
constexpr size_t kLootBoxes = 5;
constexpr int kHeroes = 6;

// Only grows a list: new slots hold 0 or an empty string and existing ones keep their values, so
// {2, 1} padded to 6 becomes {2, 1, 0, 0, 0, 0}. A longer list is left whole.
template <class T> bool padTo(std::vector<T>& v, size_t n) {
    if (v.size() >= n) return false;
    v.resize(n);
    return true;
}
// Heroes are found by position, so a short list gets the missing heroes' default entries.
bool padHeroData(std::vector<std::string>& v) {
    if (v.size() >= size_t(kHeroes)) return false;
    std::vector<std::string> defaults = Save::defaultHeroData();
    // Copies the defaults from the first missing position on: with 4 entries present, H_5 and H_6
    // are appended. The early return above keeps this offset inside the defaults.
    v.insert(v.end(), defaults.begin() + long(v.size()), defaults.end());
    return true;
}
}  // namespace

Save::Save()
    : openSkinPers(defaultOpenSkinPers()),
      openNormalWeapon(defaultOpenNormalWeapon()),
      openEpicWeapon(defaultOpenEpicWeapon()),
      lootBoxHeroOpen(defaultLootBoxHeroOpen()),
      HeroData(defaultHeroData()) {}

Save::Save(Blank) {}

Save Save::blank() {
    Save s{Blank{}};  // the lists are not built only to be dropped
    for (const Field& f : fields()) {
        // Assigning {} gives zero or false to plain fields and no value to optional ones, so
        // initial values such as damageHero 60 or the empty keyPicked are cleared too.
        std::visit([&](auto ptr) { s.*ptr = {}; }, f.ptr);
    }
    return s;
}

std::vector<int32_t> Save::defaultOpenSkinPers() { return {2, 0, 0, 0, 0, 0}; }
std::vector<int32_t> Save::defaultOpenNormalWeapon() { return {2, 0, 0, 0, 0, 0}; }
std::vector<int32_t> Save::defaultOpenEpicWeapon() { return std::vector<int32_t>(kEpicWeapons, 0); }
std::vector<std::string> Save::defaultLootBoxHeroOpen() { return std::vector<std::string>(kLootBoxes); }

std::vector<std::string> Save::defaultHeroData() {
    std::vector<std::string> out;
    for (int n = 1; n <= kHeroes; ++n)
        out.push_back("H_" + std::to_string(n) + ",1,1,[open|close|close],[close|close|close|close|close|close]");
    return out;
}

bool Save::repair() {
    bool fixed = false;
    if (!openSkinPers) {
        openSkinPers = defaultOpenSkinPers();
        fixed = true;
    }
    // The |= does not short-circuit, so padding runs even when fixed is already true. The list
    // must exist by now, because dereferencing an empty optional is undefined, and padding
    // guarantees the slot 0 written next.
    fixed |= padTo(*openSkinPers, kSkins);
    (*openSkinPers)[0] = 2;
    if (!openNormalWeapon) {
        openNormalWeapon = defaultOpenNormalWeapon();
        fixed = true;
    }
    fixed |= padTo(*openNormalWeapon, kNormalWeapons);
    (*openNormalWeapon)[0] = 2;
    if (!openEpicWeapon) {
        openEpicWeapon = defaultOpenEpicWeapon();
        fixed = true;
    }
    fixed |= padTo(*openEpicWeapon, kEpicWeapons);
    // This value is pinned: anything but 60, including the 0 of a record that lacks the field, is
    // replaced.
    if (damageHero != 60) {
        damageHero = 60;
        fixed = true;
    }
    if (maxHPHero < 100) {
        maxHPHero = 100;
        fixed = true;
    }
    if (!timeToCloseStar) {
        timeToCloseStar = std::string();
        fixed = true;
    }
    if (bulletCountNew < 0) {
        bulletCountNew = 0;
        fixed = true;
    }
    // Values below 1, such as the 0 left by a missing field, get the replacement. A new record's
    // sensivity of 2.5 is therefore kept, while a missing one becomes 3.
    auto atLeastOne = [&](float& v, float replacement) {
        if (v < 1.0f) {
            v = replacement;
            fixed = true;
        }
    };
    atLeastOne(sensivity, 3.0f);
    atLeastOne(sensivityIdle, 5.0f);
    atLeastOne(sensivityFPS, 5.0f);
    atLeastOne(sensivityFPSIdle, 5.0f);
    atLeastOne(sensScope, 6.0f);
    if (!keyPicked) {
        keyPicked = std::string();
        fixed = true;
    }
    if (token <= 0) {
        token = 0;
        fixed = true;
    }
    if (!currHeroId || currHeroId->empty()) {
        currHeroId = std::string("H_1");
        fixed = true;
    }
    if (!HeroData) {
        HeroData = defaultHeroData();
        fixed = true;
    }
    fixed |= padHeroData(*HeroData);
    if (!lootBoxHeroOpen) {
        lootBoxHeroOpen = defaultLootBoxHeroOpen();
        fixed = true;
    }
    fixed |= padTo(*lootBoxHeroOpen, kLootBoxes);
    return fixed;
}

bool Save::repairOpenSkinPers() {
    if (!openSkinPers) openSkinPers = defaultOpenSkinPers();
    padTo(*openSkinPers, kSkins);
    (*openSkinPers)[0] = 2;
    return true;  // the lobby screens always write back
}

bool Save::repairLootBoxHeroOpen() {
    if (!lootBoxHeroOpen) {
        lootBoxHeroOpen = defaultLootBoxHeroOpen();
        // The default list already has kLootBoxes rows, so it needs no padding.
        return true;
    }
    return padTo(*lootBoxHeroOpen, kLootBoxes);
}

bool Save::repairHeroes() {
    bool changed = false;
    if (!currHeroId || currHeroId->empty()) {
        currHeroId = std::string("H_1");
        changed = true;
    }
    if (!HeroData) {
        HeroData = defaultHeroData();
        changed = true;
    }
    // padHeroData stands first because || would skip it once changed is true, leaving a short list
    // unpadded.
    return padHeroData(*HeroData) || changed;
}

// The table is built once, on the first call. Each name is the key in the file, and the order is
// the order of writing. A field left out here would be neither saved, loaded nor cleared by
// blank().
const std::vector<Save::Field>& Save::fields() {
    static const std::vector<Field> all = {
        {"money", &Save::money},
        {"token", &Save::token},
        {"currConstact", &Save::currConstact},
        {"currLevel", &Save::currLevel},
        {"levelCountForAds", &Save::levelCountForAds},
        {"timeToDamageHeroHelp", &Save::timeToDamageHeroHelp},
        {"musucEnable", &Save::musucEnable},
        {"vibroEnable", &Save::vibroEnable},
        {"setGDPR", &Save::setGDPR},
        {"closeStar", &Save::closeStar},
        {"countRateShow", &Save::countRateShow},
        {"doNotShowStar", &Save::doNotShowStar},
        {"timeToCloseStar", &Save::timeToCloseStar},
        {"openSkinPers", &Save::openSkinPers},
        {"currSkinPers", &Save::currSkinPers},
        {"openNormalWeapon", &Save::openNormalWeapon},
        {"openEpicWeapon", &Save::openEpicWeapon},
        {"currWeapon", &Save::currWeapon},
        {"maxHPHero", &Save::maxHPHero},
        {"maxDefenceHero", &Save::maxDefenceHero},
        {"currHPHero", &Save::currHPHero},
        {"currDefenceHero", &Save::currDefenceHero},
        {"damageHero", &Save::damageHero},
        {"currStarCops", &Save::currStarCops},
        {"bulletCountNew", &Save::bulletCountNew},
        {"reloadSpeed", &Save::reloadSpeed},
        {"moreMoneyPerk", &Save::moreMoneyPerk},
        {"secondLifePerk", &Save::secondLifePerk},
        {"lvl_13_ready", &Save::lvl_13_ready},
        {"lvl_23_ready", &Save::lvl_23_ready},
        {"explosivBulletPerk", &Save::explosivBulletPerk},
        {"freezBulletPerk", &Save::freezBulletPerk},
        {"electroBulletPerk", &Save::electroBulletPerk},
        {"twizeShotPerk", &Save::twizeShotPerk},
        {"buckShotPerk", &Save::buckShotPerk},
        {"threeAmmoPerk", &Save::threeAmmoPerk},
        {"sensivity", &Save::sensivity},
        {"sensivityIdle", &Save::sensivityIdle},
        {"sensivityFPS", &Save::sensivityFPS},
        {"sensivityFPSIdle", &Save::sensivityFPSIdle},
        {"sensScope", &Save::sensScope},
        {"keyCount", &Save::keyCount},
        {"keyPicked", &Save::keyPicked},
        {"chestRoomId", &Save::chestRoomId},
        {"lootBoxRoomId", &Save::lootBoxRoomId},
        {"lootBoxLoadNextStage", &Save::lootBoxLoadNextStage},
        {"lootBoxHeroOpen", &Save::lootBoxHeroOpen},
        {"HeroData", &Save::HeroData},
        {"currHeroId", &Save::currHeroId},
        {"newHeroAttempt", &Save::newHeroAttempt},
    };
    return all;
}
