/*
 * Fills the lobby's contract bar on creation and decides whether the shop badge is lit. awake
 * picks the bar from the contract number, then uses the level catalogue to hide spare slots, mark
 * finished levels and show level icons. start runs checkAttempt, which searches the save record
 * for an affordable hero upgrade or a new hero.
 */
#include "game/ui/level/NewLobbyUI.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/core/GameControll.h"
#include "game/core/LevelBuilder.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/BossIcon.h"
#include "game/ui/level/CheckAttempt_shop.h"
#include "game/ui/level/TweenBase.h"

ENG_COMPONENT(NewLobbyUI) { t.method("checkAttempt", &NewLobbyUI::checkAttempt); }

namespace {

constexpr int kSlots = 10;
constexpr int kTopLevel = 20;

void show(eng::GameObject* parent, const std::string& path, bool on) {
    if (eng::GameObject* g = parent ? parent->findChild(path) : nullptr) g->setActive(on);
}

}  // namespace

void NewLobbyUI::awake() {
    _gc = GameControll::gameControll.get();
    _lvlBuild = LevelBuilder::levelBuilder.get();
    buildContractBar();
}

// After every awake, so the badge's own skin check has run first.
void NewLobbyUI::start() { checkAttempt(); }

eng::GameObject* NewLobbyUI::slot(int index) const {
    return _contrBar ? _contrBar->findChild("Slot_" + std::to_string(index)) : nullptr;
}

void NewLobbyUI::buildContractBar() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    const int c = gc->CurrContract();
    // Contracts 1 and 2 have bars of their own and all others share the third, though the label
    // keeps the real number: contract 7 uses bar 3 and reads "CONTRACT 7".
    const int bar = c == 1 ? 1 : c == 2 ? 2 : 3;
    _contrBar = gameObject().findChild("Contract_bar_" + std::to_string(bar));
    eng::GameObject* contrBar = _contrBar.get();
    if (!contrBar) {
        eng::Debug::logWarning("content: LOBBY_window: no Contract_bar_" + std::to_string(bar));
        return;
    }
    if (eng::GameObject* t = contrBar->findChild("Text"))
        if (auto* label = t->getComponent<eng::Text>()) label->text = "CONTRACT " + std::to_string(c);
    contrBar->setActive(true);

    // From here m selects the level count, offset and icons, while c still serves the progress
    // lookup.
    const int m = LevelBuilder::getCurrContract(c);
    LevelBuilder* catalogue = _lvlBuild.get();
    const int levels = catalogue ? catalogue->levelCount(m) : 0;
    // With 4 levels this clears slots 1 to 6. The offset set below is fixed per contract, so it
    // must equal 10 minus the level count for both to agree: 6 goes with 4 levels, 3 with 7.
    for (int i = 1; i <= kSlots - levels; ++i) show(slot(i), "fon", false);

    // The contract's levels fill the last slots of the bar.
    _slotOffset = m == 1 ? 6 : m == 2 ? 3 : 0;
    const int done = catalogue ? catalogue->getCurrLvlInContract(c, gc->CurrLevel()) : 0;
    // With 2 levels done and an offset of 6, slots 7 and 8 are marked, and only slot 8 fades in.
    for (int k = 1; k <= done && k <= kSlots; ++k) {
        eng::GameObject* mark = slot(k + _slotOffset) ? slot(k + _slotOffset)->findChild("done") : nullptr;
        if (!mark) continue;
        mark->setActive(true);
        if (k == done)
            if (auto* fade = mark->getComponent<TweenBase>()) fade->Begin();
    }

    if (eng::GameObject* boss = contrBar->findChild("Boss_icon"))
        if (auto* icons = boss->getComponent<BossIcon>()) icons->show(m - 1);

    // Needs _slotOffset, so it cannot move above that assignment.
    setallIkonInContract(m);
}

void NewLobbyUI::setallIkonInContract(int contr) {
    const int levels = _lvlBuild ? _lvlBuild->levelCount(contr) : 0;
    for (int k = 1; k <= levels; ++k) {
        const std::string icon = StaticFunction::getIkonLvl(contr, k);
        if (icon != "none") show(slot(k + _slotOffset), icon, true);
    }
}

void NewLobbyUI::checkAttempt() {
    eng::GameObject* badge = gameObject().findChild("Button_shop/Attention_shop");
    GameControll* gc = _gc ? _gc.get() : GameControll::gameControll.get();
    if (!badge || !gc) return;
    const Save& record = gc->getSave();
    bool found = false;
    if (record.HeroData) {
        std::vector<std::string> won = record.lootBoxHeroOpen ? *record.lootBoxHeroOpen : std::vector<std::string>{};
        for (const std::string& entry : *record.HeroData) {
            // An entry such as "H_1,3" gives the id and the level. H_1 is a candidate without
            // being won; other heroes must be in the loot-box list. Entries with a missing or
            // unreadable level are skipped, so one bad entry does not end the search.
            const std::vector<std::string> fields = StaticFunction::splitText(entry, ',');
            const std::string& id = fields[0];
            bool candidate = id == "H_1";
            for (const std::string& w : won) candidate = candidate || (!w.empty() && w == id);
            if (!candidate || fields.size() < 2) continue;
            int level = 0;
            try {
                level = std::stoi(fields[1]);
            } catch (...) {
                continue;
            }
            // A hero at the top level has nothing left to buy.
            if (level >= kTopLevel) continue;
            if (StaticFunction::getCostUpgrade(level, id) <= record.token) {
                found = true;
                break;
            }
        }
    }
    const bool newHero = record.newHeroAttempt && !record.newHeroAttempt->empty();
    bool on = found || newHero;
    // The same badge may also carry the level-skin rule; either reason lights it.
    if (auto* skins = badge->getComponent<CheckAttempt_shop>()) {
        // This check leaves its result in the badge's active state, which has to be read back
        // before the final setActive overwrites it.
        skins->checkAttempt();
        on = on || badge->activeSelf();
    }
    badge->setActive(on);
}
