/*
 * Shows the player's heroes one at a time and edits the saved entry of the one on screen. start()
 * looks up the scene objects and does the first paint. A level or skin change updates the working
 * fields, writes them back with storeEntry(), saves, and then runs loadAllinfoHero(), which parses
 * the save again and redraws the panels from it. checkOpenHero() keeps the paging queue, the
 * enlarged page and the choose button in step with the shown hero. awake() takes over the level's
 * camera and ambient light, and closeWindows() gives them back before destroying the window.
 */
#include "game/ui/meta/NewHeroLobbyController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/config/HeroLevelsConfig.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/NewLobbyUI.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/PopapHeroTwistLobby.h"

// Set in awake() and cleared in onDestroy(), so it is null while no lobby exists.
eng::Ref<NewHeroLobbyController> NewHeroLobbyController::newHeroLobbyController;

ENG_COMPONENT(NewHeroLobbyController) {
    t.field("_heroHeal", &NewHeroLobbyController::_heroHeal);
    t.field("_heroDefence", &NewHeroLobbyController::_heroDefence);
    t.field("_heroReload", &NewHeroLobbyController::_heroReload);
    t.field("_heroBullet", &NewHeroLobbyController::_heroBullet);
    t.method("rightClickBtn", &NewHeroLobbyController::rightClickBtn);
    t.method("leftClickBtn", &NewHeroLobbyController::leftClickBtn);
    t.method("chooseHeroBtn", &NewHeroLobbyController::chooseHeroBtn);
    t.method("chencheHeroSkin", &NewHeroLobbyController::chencheHeroSkin);
    t.method("upgradeLvl", &NewHeroLobbyController::upgradeLvl);
    t.method("adsBtnToken", &NewHeroLobbyController::adsBtnToken);
    t.method("twistHero", &NewHeroLobbyController::twistHero);
    t.method("showHelpPerk", &NewHeroLobbyController::showHelpPerk);
    t.method("showHelpParams", &NewHeroLobbyController::showHelpParams);
    t.method("closeWindows", &NewHeroLobbyController::closeWindows);
    t.method("openSkinShop", &NewHeroLobbyController::openSkinShop);
}

namespace {

using eng::GameObject;

// A null parent or an unknown path is ignored, so callers can pass lookup results straight in
// without checking them.
void show(GameObject* parent, const std::string& path, bool on) {
    if (GameObject* g = parent ? parent->findChild(path) : nullptr) g->setActive(on);
}

eng::Text* textAt(GameObject* parent, const std::string& path) {
    GameObject* g = parent ? parent->findChild(path) : nullptr;
    return g ? g->getComponent<eng::Text>() : nullptr;
}

// Touches direct children only. A null filter hides them all; otherwise only those whose name
// passes the filter are hidden and the rest keep their state.
void hideChildren(GameObject* parent, bool (*which)(const std::string&)) {
    if (!parent) return;
    eng::Transform& t = parent->transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject& c = t.child(i)->gameObject();
        if (!which || which(c.name())) c.setActive(false);
    }
}

bool isPerk(const std::string& name) { return name.find("prk") != std::string::npos; }
bool isPerkOrSkin(const std::string& name) { return isPerk(name) || name.find("skin") != std::string::npos; }

std::string lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// std::stoi throws on text without a leading number and on overflow, and both give the fallback.
// Trailing text is accepted, so "12x" gives 12.
int toInt(const std::string& s, int fallback) {
    try {
        return std::stoi(s);
    } catch (...) {
        return fallback;
    }
}

// Removes the brackets around a saved list, so "[open|close|close]" becomes "open|close|close",
// ready to split on the bar.
std::string strip(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '[' || c == ']'; }), s.end());
    return s;
}

void setScale(GameObject* g, float s) {
    if (g) g->transform().setLocalScale({s, s, s});
}

}  // namespace

// ---- creation ---------------------------------------------------------------------

void NewHeroLobbyController::awake() {
    newHeroLobbyController = this;
    _mainUI = MainUI::mainUI.get();
    _light.disableMainCamera();
    _light.replaceAmbient();
}

void NewHeroLobbyController::onDestroy() {
    // The reference is cleared only if it still points here, so destroying an older window does
    // not drop a newer one that has registered since.
    if (newHeroLobbyController.get() == this) newHeroLobbyController.reset();
}

// The order matters: the save is repaired before it is parsed, the objects are found before
// anything is painted, and checkOpenHero() comes last because its badges read the parsed entries.
// Without a level controller nothing is set up.
void NewHeroLobbyController::start() {
    _gc = GameControll::gameControll.get();
    GameControll* gc = _gc.get();
    if (!gc) {
        eng::Debug::logError("NewHeroLobbyController: no level controller");
        return;
    }
    _saveGame = &gc->getSave();
    _ads = MaxAds::maxAds.get();
    loadGame();

    GameObject* root = &gameObject();
    _chars_windows = root->findChild("Canvas_chars/CHARS_window");
    GameObject* win = _chars_windows.get();
    _skinCont = UiLookup::find(win, "Skins");
    _perkCont = UiLookup::find(win, "Perks");
    _statsCont = UiLookup::find(win, "Stats");
    _btnChooseCont = UiLookup::find(win, "Btns_choose");
    _conteynerX = root->findChild("Render_cam_chars/Container_Y/Container_X");
    _upgradeCont = UiLookup::find(win, "Upgrades");
    _tokenText = textAt(win, "TOKEN_count/Token_count_Text");
    _upgradeBtn = UiLookup::find(_upgradeCont.get(), "UPGRADE_btn");
    _tokenBtn = UiLookup::find(_upgradeCont.get(), "AD_more_tokens");
    if (GameObject* fx = root->findChild("Canvas_chars/Lvl_UP")) _lvlUpEffect = fx->getComponentInChildren<eng::ParticleSystem>(true);
    if (GameObject* area = UiLookup::find(win, "Drag_area")) _twist = area->getComponent<PopapHeroTwistLobby>();

    setTokenText();
    // The base stats are copied before the first loadAllinfoHero(), because loadStatsInfo()
    // overwrites the public fields with totals that include perks.
    _heroHealDefault = _heroHeal;
    _heroDefenceDefault = _heroDefence;
    _heroReloadDefault = _heroReload;
    _heroBulletDefault = _heroBullet;
    _currHeroId = _saveGame->currHeroId ? *_saveGame->currHeroId : "H_1";
    loadAllinfoHero();
    checkOpenHero();
}

// Needs _gc and _saveGame to be set already. The save is written only when repairHeroes() returns
// true.
void NewHeroLobbyController::loadGame() {
    GameControll* gc = _gc.get();
    if (!gc || !_saveGame) return;
    if (_saveGame->repairHeroes()) gc->saveGame();
}

// ---- showing a hero ---------------------------------------------------------------

int NewHeroLobbyController::entryIndex(const std::string& heroId) const {
    if (heroId.rfind("H_", 0) != 0) return -1;
    const int n = toInt(heroId.substr(2), 0);
    return n >= 1 ? n - 1 : -1;
}

// Full refresh from the save. Parsing and the config row come first, then loadInfoCurrHero() fills
// the working fields that the later steps draw. Unsaved changes to those fields are overwritten
// here, so call storeEntry() before this.
void NewHeroLobbyController::loadAllinfoHero() {
    _allheroInfo.clear();
    if (_saveGame && _saveGame->HeroData)
        for (const std::string& entry : *_saveGame->HeroData) _allheroInfo.push_back(StaticFunction::splitText(entry, ','));
    // Looked up on every refresh because the shown hero may have changed. getLevelInfo() reads
    // this row for the perk, skin and level panels.
    _currHeroRowData = StaticFunction::getHeroLevelConfigRow(_currHeroId);
    loadInfoCurrHero();
    showSkinOpen();
    loadUIParaminfo();
    loadPerkInfo();
    loadStatsInfo();
    loadHeroSkin();
    loadHeroLevelUI();
    loadCostUpdgradeAndToken();
}

void NewHeroLobbyController::loadInfoCurrHero() {
    for (const std::vector<std::string>& f : _allheroInfo) {
        // An entry needs five comma-separated fields: id, level, skin, skin states and perk
        // states. The two lists use bars inside, so splitting on commas leaves each of them whole.
        if (f.empty() || f[0] != _currHeroId || f.size() < 5) continue;
        // Saved numbers are forced into range, so level "35" is shown as 20 and unreadable text as
        // 1. The skin number is used as an index elsewhere and has to stay between 1 and 3.
        _currHeroLevel = std::clamp(toInt(f[1], 1), 1, kTopLevel);
        _currHeroSkin = std::clamp(toInt(f[2], 1), 1, 3);
        const std::vector<std::string> skins = StaticFunction::splitText(strip(f[3]), '|');
        const std::vector<std::string> perks = StaticFunction::splitText(strip(f[4]), '|');
        for (size_t i = 0; i < _currHeroOpenSkinInfo.size(); ++i)
            _currHeroOpenSkinInfo[i] = i < skins.size() ? skins[i] : "close";
        for (size_t i = 0; i < _currHeroPerkInfoInfo.size(); ++i)
            _currHeroPerkInfoInfo[i] = i < perks.size() ? perks[i] : "close";
        return;
    }
}

// Returns what the hero's config row grants at this level, such as "skin_2" or a "prk" name. A
// missing row or a level outside 1 to kTopLevel gives an empty string, so callers may ask for
// neighbouring levels freely.
std::string NewHeroLobbyController::getLevelInfo(int lvl) const {
    if (!_currHeroRowData || lvl < 1 || lvl > kTopLevel) return "";
    return _currHeroRowData->Level(lvl);
}

// Searches the levels for the one that grants this skin. If several do, the highest wins; if none
// does, the result is empty.
std::string NewHeroLobbyController::getLelevOpenSkin(int id) const {
    std::string found;
    for (int lvl = 1; lvl <= kTopLevel; ++lvl)
        if (getLevelInfo(lvl) == "skin_" + std::to_string(id)) found = std::to_string(lvl);
    return found;
}

void NewHeroLobbyController::showSkinOpen() {
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = _skinCont ? _skinCont->findChild("Slot_skin_" + std::to_string(k)) : nullptr;
        if (!slot) continue;
        // Every marker is switched off first because the slot still shows the state of the
        // previous hero or skin.
        for (const char* part : {"Frame_open", "Frame_close", "Frame_select", "Mask/Lock"}) show(slot, part, false);
        hideChildren(slot->findChild("Mask/Icons"), nullptr);
        const std::string& state = _currHeroOpenSkinInfo[size_t(k - 1)];
        // The worn skin is tested before its saved state, so its slot gets the selection frame
        // whether the state reads open or close.
        if (k == _currHeroSkin) {
            show(slot, "Frame_select", true);
        } else if (state == "open") {
            show(slot, "Frame_open", true);
        } else if (state == "close") {
            show(slot, "Frame_close", true);
            show(slot, "Mask/Lock", true);
            const std::string lvl = getLelevOpenSkin(k);
            UiLookup::setLocalised(textAt(slot, "Mask/Lock/Text"), "LVL " + lvl, "#txt_lvl", lvl);
        }
        // The icon name joins the hero id and the slot number, for example "H_2_3" for the third
        // skin of H_2.
        const std::string hero = _currHeroRowData ? _currHeroRowData->heroID : _currHeroId;
        show(slot, "Mask/Icons/" + hero + "_" + std::to_string(k), true);
    }
}

void NewHeroLobbyController::loadUIParaminfo() {
    GameObject* win = _chars_windows.get();
    const HeroLevelsConfigRow* row = _currHeroRowData;
    // Without a config row the raw id stands in for the name, and the skin name below is left as
    // it was.
    const std::string name = row ? row->heroName : _currHeroId;
    UiLookup::setLocalised(UiLookup::text(win, "Text_char"), name, "#cn_" + lower(name), "");
    const std::string lvl = std::to_string(_currHeroLevel);
    UiLookup::setLocalised(UiLookup::text(win, "Text_char_lvl"), "LVL " + lvl, "#txt_lvl", lvl);
    if (row) {
        const std::string& skin = _currHeroSkin == 1 ? row->Skin_1_name : _currHeroSkin == 2 ? row->Skin_2_name : row->Skin_3_name;
        UiLookup::setLocalised(UiLookup::text(win, "Text_char_name"), skin, "#cn_" + lower(skin), "");
    }
}

// Walks the levels upward and gives the n-th perk found to slot n and to state n - 1. upgradeLvl()
// fills the states in the same order, which is what keeps icon and state matched. At most six
// perks are shown, the size of the state array.
void NewHeroLobbyController::loadPerkInfo() {
    int n = 0;
    for (int lvl = 1; lvl <= kTopLevel && n < 6; ++lvl) {
        const std::string value = getLevelInfo(lvl);
        if (value.empty() || !isPerk(value)) continue;
        ++n;
        GameObject* slot = _perkCont ? _perkCont->findChild("Slot_perks_" + std::to_string(n)) : nullptr;
        if (!slot) continue;
        GameObject* open = slot->findChild("Open");
        GameObject* close = slot->findChild("Close");
        for (GameObject* g : {open, close}) {
            if (!g) continue;
            g->setActive(false);
            hideChildren(g, isPerk);
        }
        // Anything other than "close" counts as unlocked, since an unlocked state holds the perk's
        // own name.
        GameObject* side = _currHeroPerkInfoInfo[size_t(n - 1)] != "close" ? open : close;
        if (side) {
            side->setActive(true);
            show(side, value, true);
        }
    }
}

void NewHeroLobbyController::loadStatsInfo() {
    // Totals are rebuilt from the base values on each call; adding to the current fields would
    // count the same perks again at every refresh.
    _heroHeal = _heroHealDefault;
    _heroDefence = _heroDefenceDefault;
    _heroReload = _heroReloadDefault;
    _heroBullet = _heroBulletDefault;
    for (const std::string& perk : _currHeroPerkInfoInfo) {
        // Each state adds its bonus separately. From the default 100, one "prk_health" gives 115.
        // Reload multiplies instead: 1.2 becomes 1.02 with one perk and 0.867 with two, displayed
        // as 1.0 and 0.9.
        if (perk == "prk_health") _heroHeal += 15;
        else if (perk == "prk_armor_s") _heroDefence += 25;
        else if (perk == "prk_armor_b") _heroDefence += 50;
        else if (perk == "prk_reload") _heroReload *= 0.85f;
        else if (perk == "prk_bullet") _heroBullet += 1;
    }
    GameObject* stats = _statsCont.get();
    if (eng::Text* t = textAt(stats, "HP/Text_HP")) t->text = std::to_string(_heroHeal);
    if (eng::Text* t = textAt(stats, "ARM/Text_ARM")) t->text = std::to_string(_heroDefence) + "%";
    if (eng::Text* t = textAt(stats, "REL/Text_REL")) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", double(_heroReload));
        std::string s = buf;
        // snprintf follows the C locale, which may use a decimal comma, so the text is brought to
        // a point.
        std::replace(s.begin(), s.end(), ',', '.');
        t->text = s;
    }
    if (eng::Text* t = textAt(stats, "BULL/Text_BULL")) t->text = std::to_string(_heroBullet);
}

void NewHeroLobbyController::loadHeroSkin() {
    GameObject* models = _conteynerX.get();
    hideChildren(models, nullptr);
    // The model is found by name, hero id plus skin number, so "H_1_2" is H_1 in its second skin.
    show(models, _currHeroId + "_" + std::to_string(_currHeroSkin), true);
}

void NewHeroLobbyController::loadHeroLevelUI() {
    GameObject* up = _upgradeCont.get();
    const int L = _currHeroLevel;
    show(up, "Text_last", L >= kTopLevel);
    if (GameObject* b = _tokenBtn.get()) b->setActive(L < kTopLevel);
    if (GameObject* b = _upgradeBtn.get()) b->setActive(L < kTopLevel);
    for (int i = 1; i <= 5; ++i) {
        GameObject* slot = up ? up->findChild("Slots/Slot_upgrade_" + std::to_string(i)) : nullptr;
        if (!slot) continue;
        // The five slots form a window with the current level in the middle. At level 5 they stand
        // for 3 to 7; at level 1 the first two would be -1 and 0 and are hidden, as are slots past
        // kTopLevel.
        const int lvl = L - 3 + i;
        if (lvl < 1 || lvl > kTopLevel) {
            slot->setActive(false);
            continue;
        }
        slot->setActive(true);
        GameObject* perks = slot->findChild("Perks");
        hideChildren(perks, isPerkOrSkin);
        const std::string value = getLevelInfo(lvl);
        // The config marks a level without a reward by an empty cell or the word "NULL"; such a
        // level shows its number instead of an icon.
        if (!value.empty() && value != "NULL") {
            if (perks) perks->setActive(true);
            show(perks, value, true);
            show(slot, "Numbers", false);
        } else {
            show(slot, "Numbers", true);
            if (eng::Text* t = textAt(slot, "Numbers/Text")) t->text = std::to_string(lvl);
            if (perks) perks->setActive(false);
        }
    }
    // The info line describes the reward of the level already reached, not of the one about to be
    // bought.
    const std::string value = getLevelInfo(L);
    eng::Text* info = UiLookup::text(up, "Text_info");
    if (value.empty() || value == "NULL") UiLookup::setLocalised(info, "NEXT LEVEL", "#level", "");
    else UiLookup::setLocalised(info, StaticFunction::getPerkInfoText(value), "#" + value, "");
}

void NewHeroLobbyController::loadCostUpdgradeAndToken() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    const int cost = StaticFunction::getCostUpgrade(_currHeroLevel, _currHeroId);
    if (eng::Text* t = textAt(_upgradeBtn.get(), "Text_token")) t->text = std::to_string(cost);
    if (auto* b = _upgradeBtn ? _upgradeBtn->getComponent<eng::Button>() : nullptr) b->interactable = gc->Token() >= cost;
    // Kept in a field because the ad callback pays out this same amount.
    _tokenGetReward = StaticFunction::getTokenReward(_currHeroLevel, _currHeroId);
    if (eng::Text* t = textAt(_tokenBtn.get(), "Text_token")) t->text = std::to_string(_tokenGetReward);
}

void NewHeroLobbyController::setTokenText() {
    if (eng::Text* t = _tokenText.get())
        if (GameControll* gc = _gc.get()) t->text = std::to_string(gc->Token());
}

// ---- changes ------------------------------------------------------------------------

void NewHeroLobbyController::storeEntry() {
    if (!_saveGame) return;
    const int index = entryIndex(_currHeroId);
    if (index < 0) return;
    std::string entry = _currHeroId + "," + std::to_string(_currHeroLevel) + "," + std::to_string(_currHeroSkin) + ",[";
    for (size_t i = 0; i < _currHeroOpenSkinInfo.size(); ++i) entry += (i ? "|" : "") + _currHeroOpenSkinInfo[i];
    entry += "],[";
    for (size_t i = 0; i < _currHeroPerkInfoInfo.size(); ++i) entry += (i ? "|" : "") + _currHeroPerkInfoInfo[i];
    entry += "]";
    if (!_saveGame->HeroData) _saveGame->HeroData = Save::defaultHeroData();
    // A hero past the end of the list makes it grow; the gap is filled with empty strings, which
    // the loader skips for having too few fields.
    if (index >= int(_saveGame->HeroData->size())) _saveGame->HeroData->resize(size_t(index + 1));
    (*_saveGame->HeroData)[size_t(index)] = entry;
}

// Buys one level for the shown hero. The price is read before the level is raised, since it
// depends on the level being left. With too few tokens only the price and button state are
// refreshed.
void NewHeroLobbyController::upgradeLvl() {
    GameControll* gc = _gc.get();
    if (!gc || _currHeroLevel >= kTopLevel) return;
    const int cost = StaticFunction::getCostUpgrade(_currHeroLevel, _currHeroId);
    const int token = gc->Token();
    if (token < cost) {
        loadCostUpdgradeAndToken();
        return;
    }
    ++_currHeroLevel;
    const std::string value = getLevelInfo(_currHeroLevel);
    if (value == "skin_2" || value == "skin_3") {
        const int k = value == "skin_2" ? 2 : 3;
        _currHeroOpenSkinInfo[size_t(k - 1)] = "open";
        // A newly unlocked skin is also put on at once.
        _currHeroSkin = k;
        setScale(_skinCont ? _skinCont->findChild("Slot_skin_" + std::to_string(k)) : nullptr, 1.3f);
    } else if (!value.empty() && isPerk(value)) {
        for (size_t i = 0; i < _currHeroPerkInfoInfo.size(); ++i) {
            // The first closed state takes the new perk. Levels are bought one by one, so the
            // perks land in the order in which loadPerkInfo() counts them.
            if (_currHeroPerkInfoInfo[i] != "close") continue;
            _currHeroPerkInfoInfo[i] = value;
            setScale(_perkCont ? _perkCont->findChild("Slot_perks_" + std::to_string(i + 1)) : nullptr, 1.3f);
            break;
        }
    }
    // Must come before saveGame(), or the file would miss the new level, and before
    // loadAllinfoHero(), which would otherwise read the old entry back.
    storeEntry();
    // The upper bound means a negative price cannot add tokens: with 50 held and a price of -10
    // the result stays 50.
    gc->setToken(std::clamp(token - cost, 0, token));
    gc->saveGame();
    // The parsed entries are still the old ones here, but only the shown hero's entry changed and
    // checkAttemptSlot() leaves before reading that one.
    checkOpenHero();
    twistHero();
    lvlUpEffect();
    loadAllinfoHero();
    setTokenText();
}

// Takes a slot from 1 to 3 and ignores a skin that is not open. The array access relies on the
// range test standing before it in the condition.
void NewHeroLobbyController::chencheHeroSkin(int slot) {
    GameControll* gc = _gc.get();
    if (!gc || slot < 1 || slot > 3 || _currHeroOpenSkinInfo[size_t(slot - 1)] != "open") return;
    _currHeroSkin = slot;
    storeEntry();
    gc->saveGame();
    loadAllinfoHero();
    checkOpenHero();
    twistHero();
}

// Shared end of both paging buttons: takes the hero at the queue position and redraws. It does not
// change which hero is saved as chosen.
void NewHeroLobbyController::afterPage() {
    _currHeroId = _heroQueue[size_t(_heroQueueInner)];
    GameControll* gc = _gc.get();
    // Viewing the hero named in newHeroAttempt uses up that notice, so it is emptied and saved
    // before the badges are drawn again.
    if (gc && _saveGame && _saveGame->newHeroAttempt && *_saveGame->newHeroAttempt == _currHeroId) {
        _saveGame->newHeroAttempt = std::string();
        gc->saveGame();
    }
    loadAllinfoHero();
    checkOpenHero();
    twistHero();
}

void NewHeroLobbyController::rightClickBtn() {
    const int n = int(_heroQueue.size());
    // Empty queue places are skipped and the search wraps round. The last step lands on the
    // starting place, so with a single hero the page stays put.
    for (int step = 1; step <= n; ++step) {
        const int i = (_heroQueueInner + step) % n;
        if (!_heroQueue[size_t(i)].empty()) {
            _heroQueueInner = i;
            break;
        }
    }
    afterPage();
}

void NewHeroLobbyController::leftClickBtn() {
    const int n = int(_heroQueue.size());
    for (int step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // modulo: from 0 one step left gives -1, then 5 with six places.
        const int i = ((_heroQueueInner - step) % n + n) % n;
        if (!_heroQueue[size_t(i)].empty()) {
            _heroQueueInner = i;
            break;
        }
    }
    afterPage();
}

void NewHeroLobbyController::chooseHeroBtn() {
    GameControll* gc = _gc.get();
    if (!gc || !_saveGame) return;
    _saveGame->currHeroId = _currHeroId;
    gc->saveGame();
    checkOpenHero();
}

// Rebuilds the queue as H_1 followed by the non-empty ids of lootBoxHeroOpen, in their saved
// order. Run it after the shown hero changes, as it also moves the queue position to that hero.
void NewHeroLobbyController::checkOpenHero() {
    GameObject* pages = _btnChooseCont.get();
    show(pages, "Page_1/Open", true);
    checkAttemptSlot(1, "H_1");
    int won = 0;
    if (_saveGame && _saveGame->lootBoxHeroOpen) {
        for (const std::string& id : *_saveGame->lootBoxHeroOpen) {
            // Place 0 belongs to H_1, so a queue of six has room for five more; further ids are
            // ignored.
            if (id.empty() || won + 1 >= int(_heroQueue.size())) continue;
            _heroQueue[size_t(won + 1)] = id;
            // Pages count from 1 while the queue counts from 0, so the first won hero sits at
            // queue index 1 and on Page_2.
            show(pages, "Page_" + std::to_string(won + 2) + "/Open", true);
            checkAttemptSlot(won + 2, id);
            ++won;
        }
    }
    if (won > 0) {
        show(pages, "Button_right", true);
        show(pages, "Button_left", true);
    }
    // All pages go back to normal size first, otherwise the previously shown hero's page would
    // stay enlarged.
    for (int i = 1; i <= 6; ++i) setScale(pages ? pages->findChild("Page_" + std::to_string(i)) : nullptr, 1.0f);
    for (size_t i = 0; i < _heroQueue.size(); ++i) {
        if (_heroQueue[i] != _currHeroId) continue;
        setScale(pages ? pages->findChild("Page_" + std::to_string(i + 1)) : nullptr, 1.3f);
        _heroQueueInner = int(i);
        break;
    }
    const bool chosen = _saveGame && _saveGame->currHeroId && *_saveGame->currHeroId == _currHeroId;
    show(pages, "Button_choose", !chosen);
    show(pages, "Text_choosen", chosen);
}

// Lights a page's badge when that hero's next level is affordable or when newHeroAttempt names the
// hero. The hero on screen gets no badge. Levels come from the parsed entries, so a hero without
// one stays unmarked.
void NewHeroLobbyController::checkAttemptSlot(int slotId, const std::string& heroId) {
    GameObject* badge = _btnChooseCont ? _btnChooseCont->findChild("Page_" + std::to_string(slotId) + "/Attention") : nullptr;
    if (!badge) return;
    badge->setActive(false);
    if (heroId == _currHeroId || !_saveGame) return;
    for (const std::vector<std::string>& f : _allheroInfo) {
        if (f.size() < 2 || f[0] != heroId) continue;
        const int level = toInt(f[1], 1);
        // A hero at the top level has nothing left to buy.
        if (level < kTopLevel && _saveGame->token >= StaticFunction::getCostUpgrade(level, heroId)) badge->setActive(true);
        else badge->setActive(_saveGame->newHeroAttempt && *_saveGame->newHeroAttempt == heroId);
        return;
    }
}

// A second press while a request is running is ignored. The reward is added in the callback, which
// looks the window up through a reference and does nothing if the window or the level controller
// is gone by then.
void NewHeroLobbyController::adsBtnToken() {
    if (_request.running()) return;
    eng::Ref<NewHeroLobbyController> self(this);
    _request.start(*this, "GetToken", [self] {
        NewHeroLobbyController* me = self.get();
        GameControll* gc = me ? me->_gc.get() : nullptr;
        if (!gc) return;
        gc->setToken(gc->Token() + me->_tokenGetReward);
        gc->saveGame();
        me->setTokenText();
        me->loadCostUpdgradeAndToken();
        // More tokens can make other heroes' upgrades affordable, so their badges are worked out
        // again.
        me->checkOpenHero();
    });
    _showRewartStart = _request.running();
}

void NewHeroLobbyController::twistHero() {
    if (PopapHeroTwistLobby* t = _twist.get()) t->twistSwich();
}

void NewHeroLobbyController::lvlUpEffect() {
    if (eng::ParticleSystem* fx = _lvlUpEffect.get()) fx->play();
}

// Holds the panel by reference and looks it up after the wait, because it may have been destroyed
// in the meantime.
eng::Task NewHeroLobbyController::hideLater(eng::Ref<GameObject> info) {
    co_await eng::WaitRealSeconds(1.5f);
    if (GameObject* g = info.get()) g->setActive(false);
}

// The slot number counts perks from 1 in level order, as in loadPerkInfo(). A number with no
// matching perk does nothing.
void NewHeroLobbyController::showHelpPerk(int slot) {
    int n = 0;
    for (int lvl = 1; lvl <= kTopLevel; ++lvl) {
        const std::string value = getLevelInfo(lvl);
        // The counter goes up only when the level grants a perk, because the second test is
        // skipped otherwise.
        if (!isPerk(value) || ++n != slot) continue;
        GameObject* info = _perkCont ? _perkCont->findChild("Info") : nullptr;
        if (!info) return;
        info->setActive(true);
        UiLookup::setLocalised(textAt(info, "Text_info"), StaticFunction::getPerkInfoText(value), "#" + value, "");
        // The earlier countdown is stopped so that it cannot hide the panel before the new text
        // has had its full 1.5 seconds.
        if (_perkHelpTimer) stopSequence(_perkHelpTimer);
        _perkHelpTimer = startSequence(hideLater(info));
        return;
    }
}

void NewHeroLobbyController::showHelpParams() {
    GameObject* info = _statsCont ? _statsCont->findChild("Info") : nullptr;
    if (!info) return;
    info->setActive(true);
    if (_statsHelpTimer) stopSequence(_statsHelpTimer);
    _statsHelpTimer = startSequence(hideLater(info));
}

void NewHeroLobbyController::openSkinShop() {
    if (GameObject* shop = gameObject().findChild("Canvas_chars/SHOP_window")) shop->setActive(true);
}

void NewHeroLobbyController::closeWindows() {
    // Falls back to the global references, so closing also works when start() did not get a level
    // controller or awake() found no main UI.
    GameControll* gc = _gc ? _gc.get() : GameControll::gameControll.get();
    if (gc) gc->swichHero();
    _light.enableMainCamera();
    if (gc) gc->pause = false;
    MainUI* hud = _mainUI ? _mainUI.get() : MainUI::mainUI.get();
    // The main UI is switched on before its lobby badge is asked to check for affordable or new
    // heroes again.
    if (hud) hud->gameObject().setActive(true);
    _light.restoreAmbient();
    if (hud)
        if (GameObject* lobby = hud->gameObject().findChild("LOBBY_window"))
            if (auto* badge = lobby->getComponent<NewLobbyUI>()) badge->checkAttempt();
    // Has to be the last statement: it destroys the object this method runs on, so no member may
    // be used afterwards.
    eng::destroyImmediate(&gameObject());
}
