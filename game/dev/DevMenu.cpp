/*
 * Runs the developer panel: awake removes the whole object outside developer builds, start fills
 * the labels and the level list, and the registered methods carry out the tools. Most tools change
 * GameControll and save it, while the weapon and bullet tools act on the CameraControll of the
 * main camera. Each looks its objects up when called and does without those that are absent. The
 * level list passes its choice on as text, so fillLevels and parseLevelOption must agree on the
 * format.
 */
#include "game/dev/DevMenu.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/ConstactEditor.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/LevelBuilder.h"
#include "game/core/LevelLoaderFader.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/player/CameraControll.h"
#include "game/ui/level/MainUI.h"

// The strings are the names the fields and methods are registered under, odd spellings included;
// whatever binds to them by name must change along with them.
ENG_COMPONENT(DevMenu) {
    t.field("windows", &DevMenu::windows);
    t.field("openOnStart", &DevMenu::openOnStart);
    t.method("toggle", &DevMenu::toggle);
    t.method("loadLevelDropDown", &DevMenu::loadLevelDropDown);
    t.method("setWeapon", &DevMenu::setWeapon);
    t.method("setPerType", &DevMenu::setPerType);
    t.method("reloadData", &DevMenu::reloadData);
    t.method("moreMoney", &DevMenu::moreMoney);
    t.method("OpenAllSkinn", &DevMenu::OpenAllSkinn);
    t.method("openWeapon", &DevMenu::openWeapon);
    t.method("plusSens", &DevMenu::plusSens);
    t.method("minusSens", &DevMenu::minusSens);
    t.method("plusScope", &DevMenu::plusScope);
    t.method("minusScope", &DevMenu::minusScope);
    t.method("clearData", &DevMenu::clearData);
    t.method("hideUI", &DevMenu::hideUI);
}

namespace {

constexpr const char* kFaderPrefab = "prefab/Fade";
constexpr float kSensStep = 0.25f;

// Two decimals show a step of 0.25 in full. snprintf cuts anything longer than the buffer instead
// of writing past it.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}

// Null when there is no main camera or it carries no CameraControll, so callers test the result.
CameraControll* sniperCamera() {
    eng::Camera* cam = eng::Camera::main();
    return cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
}

}  // namespace

// Falls back to the global instance while `_gc` is unset, so the tools also work before start()
// has run.
GameControll* DevMenu::gc() const { return _gc ? _gc.get() : GameControll::gameControll.get(); }

// Closes the panel whatever the scene saved; start() comes later and opens it again if
// `openOnStart` is set.
void DevMenu::awake() {
    if (!GameSetting::isDeveloperBuild()) {
        eng::destroy(&gameObject());
        return;
    }
    // The panel opens from the HUD's developer button.
    if (windows) windows->setActive(false);
}

void DevMenu::start() {
    _gc = GameControll::gameControll.get();
    if (!windows) {
        eng::Debug::logError("DevMenu: no tool panel");
        return;
    }
    // Levels of another type than "normal" lose the two weapon entries; setWeapon tests the same
    // condition again for itself.
    if (specialLevel()) {
        if (auto* b = windows->findChild("double")) b->setActive(false);
        if (auto* b = windows->findChild("shotGun")) b->setActive(false);
    }
    // These paths start at this object, not at `windows`. A label not found stays null and
    // showSensitivities passes it over.
    if (auto* t = gameObject().findChild("menu/forFps/sens/Text")) _textSens = t->getComponent<eng::Text>();
    if (auto* t = gameObject().findChild("menu/forFps/sensScope/Text")) _textSensScope = t->getComponent<eng::Text>();
    showSensitivities();
    fillLevels();
    if (openOnStart) windows->setActive(true);
}

// Without a GameControll the level counts as an ordinary one.
bool DevMenu::specialLevel() const {
    GameControll* g = gc();
    return g && g->levelType() != "normal";
}

void DevMenu::toggle() {
    if (windows) windows->setActive(!windows->activeSelf());
}

void DevMenu::close() {
    if (windows) windows->setActive(false);
}

void DevMenu::showSensitivities() {
    GameControll* g = gc();
    if (!g) return;
    if (_textSens) _textSens->text = "Sinsivity = " + number(g->sensivity);
    if (_textSensScope) _textSensScope->text = "Скорость прицела = " + number(g->sensScope);
}

// Uses `windows` unchecked: start() calls it only after making sure the panel is there.
void DevMenu::fillLevels() {
    auto* dropObj = windows->findChild("DropdownLevel");
    auto* drop = dropObj ? dropObj->getComponent<eng::Dropdown>() : nullptr;
    LevelBuilder* lb = LevelBuilder::levelBuilder.get();
    if (!drop || !lb) return;
    drop->clearOptions();
    std::vector<std::string> options;
    // Level numbers run on across contracts instead of starting again at 1. With five levels in
    // each contract, the first of the second one reads "C=2-lvl=6" and its last
    // "C=2-lvl=10(boss)".
    int global = 1;
    for (int i = 1; i <= GameSetting::MaxLevelContracts && i <= int(lb->allContract.size()); ++i) {
        const eng::GameObject* c = lb->allContract[size_t(i - 1)].get();
        const ConstactEditor* ce = c ? c->getComponent<ConstactEditor>() : nullptr;
        // A contract without a ConstactEditor adds no options and does not move the running level
        // number, but the contracts after it keep their own number `i`.
        if (!ce) continue;
        for (size_t k = 0; k < ce->levels.size(); ++k, ++global) {
            std::string o = "C=" + std::to_string(i) + "-lvl=" + std::to_string(global);
            if (k + 1 == ce->levels.size()) o += "(boss)";
            options.push_back(o);
        }
    }
    drop->addOptions(options);
}

// "C=2-lvl=9(boss)" loses its suffix, the dash is found at 3, "2" is read from position 2 and "9"
// from position 8.
std::pair<int, int> DevMenu::parseLevelOption(const std::string& option) {
    std::string s = option;
    if (auto p = s.find("(boss)"); p != std::string::npos) s.erase(p);
    auto dash = s.find('-');
    if (s.rfind("C=", 0) != 0 || dash == std::string::npos || s.compare(dash + 1, 4, "lvl=") != 0) return {0, 0};
    try {
        size_t used = 0;
        int contract = std::stoi(s.substr(2, dash - 2), &used);
        // stoi stops quietly at the first character that is no digit, so "2x" would pass as 2;
        // comparing the characters used with the length rejects it.
        if (used != dash - 2) return {0, 0};
        std::string lvl = s.substr(dash + 5);
        int level = std::stoi(lvl, &used);
        if (used != lvl.size() || contract < 1 || level < 1) return {0, 0};
        return {contract, level};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

// Stores the chosen contract and level as the current ones, then hands over to a fader made from
// the prefab.
void DevMenu::loadLevelDropDown() {
    GameControll* g = gc();
    auto* dropObj = windows ? windows->findChild("DropdownLevel") : nullptr;
    auto* drop = dropObj ? dropObj->getComponent<eng::Dropdown>() : nullptr;
    if (!g || !drop || drop->options.empty()) {
        eng::Debug::log("DevMenu: no level list to jump from");
        return;
    }
    eng::Debug::log("DevMenu: jump to " + drop->options[size_t(drop->value())]);
    auto [contract, level] = parseLevelOption(drop->options[size_t(drop->value())]);
    // Contract 0 marks text that did not parse; nothing has been changed or saved yet at this
    // point.
    if (!contract) return;
    g->setCurrContract(contract);
    g->setCurrLevel(level);
    // Saved before the fader is made, so the choice is kept even when the prefab is missing and no
    // scene gets loaded.
    g->saveGame();
    eng::GameObject* prefab = eng::Resources::loadPrefab(kFaderPrefab);
    LevelLoaderFader* fader = prefab ? eng::instantiate(*prefab)->getComponent<LevelLoaderFader>() : nullptr;
    if (!fader) {
        eng::Debug::logError(std::string("DevMenu: no fader in '") + kFaderPrefab + "'");
        return;
    }
    fader->loadNextSceen(level, contract, true, false);
}

// 2 and 3 choose a weapon; another value leaves the rifle as it is. The panel closes in every
// case, also on special levels, where nothing is set.
void DevMenu::setWeapon(int val) {
    if (!specialLevel()) {
        if (CameraControll* rifle = sniperCamera()) {
            if (val == 3) rifle->setWeaponType(CameraControll::WeaponeType::shotGun);
            else if (val == 2) rifle->setWeaponType(CameraControll::WeaponeType::doubleShoot);
        }
    }
    close();
}

// Follows the same pattern as setWeapon, with 2 for electro and 3 for explosiv.
void DevMenu::setPerType(int val) {
    if (!specialLevel()) {
        if (CameraControll* rifle = sniperCamera()) {
            if (val == 3) rifle->setPerkType(CameraControll::PerkType::explosiv);
            else if (val == 2) rifle->setPerkType(CameraControll::PerkType::electro);
        }
    }
    close();
}

// The tables are asked to load before the level is advanced; with no sheet object the level
// advances all the same.
void DevMenu::reloadData() {
    if (auto* sheets = GoogleSheetToJson::googleSheetToJson.get()) sheets->Init();
    if (GameControll* g = gc()) g->nextLevel();
}

void DevMenu::moreMoney() {
    GameControll* g = gc();
    if (!g) return;
    g->setMoney(g->Money() + 5000);
    g->setToken(g->Token() + 5000);
    g->saveGame();
    // The HUD is told separately, after the new sums are set.
    if (MainUI* hud = MainUI::mainUI.get()) hud->setMoney();
}

void DevMenu::OpenAllSkinn() {
    if (GameControll* g = gc()) g->openAllSkinDev();
}

void DevMenu::openWeapon() {
    GameControll* g = gc();
    if (!g) return;
    // Count first, then value: six entries of 2 here, five entries of 6 below. Braces instead of
    // parentheses would make lists of two numbers.
    g->setOpenNormalWeapon(std::vector<int>(6, 2));
    g->setOpenEpicWeapon(std::vector<int>(5, 6));
    g->saveGame();
}

// The member pointer lets one body serve both sensitivities: plusScope passes `sensScope` and
// +0.25. The change is saved at once, and the labels are then written anew from GameControll.
void DevMenu::nudge(float GameControll::*value, float by) {
    if (GameControll* g = gc()) {
        g->*value += by;
        g->saveGame();
    }
    showSensitivities();
}

void DevMenu::plusSens() { nudge(&GameControll::sensivity, kSensStep); }
void DevMenu::minusSens() { nudge(&GameControll::sensivity, -kSensStep); }
void DevMenu::plusScope() { nudge(&GameControll::sensScope, kSensStep); }
void DevMenu::minusScope() { nudge(&GameControll::sensScope, -kSensStep); }

// The file is overwritten with a default Save before the reload, so whatever reads it while the
// scene loads finds the fresh one.
void DevMenu::clearData() {
    SaveFile::write(Save{});
    eng::SceneManager::loadScene(eng::SceneManager::activeSceneName());
}

// Nothing here turns the HUD back on: the pictures keep their objects but lose their alpha, and
// the three parts named by path are switched off whole.
void DevMenu::hideUI() {
    if (GameControll* g = gc()) g->setHideUIDebug(true);
    MainUI* hud = MainUI::mainUI.get();
    if (hud) {
        // Captures want the level alone: every picture clear, every label off.
        for (eng::Image* im : hud->gameObject().getComponentsInChildren<eng::Image>(true)) im->color.a = 0;
        for (eng::Text* tx : hud->gameObject().getComponentsInChildren<eng::Text>(true)) tx->setEnabled(false);
        for (const char* path : {"Scope", "LOBBY_window", "SHOT_window/Bullets_cont_fps"})
            if (auto* obj = hud->gameObject().findChild(path)) obj->setActive(false);
    }
    close();
}
