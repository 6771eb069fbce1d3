/*
 * Gives win windows their session, the figures of the level just won and a common way to pay.
 * takeSession() has to run first: the other methods read gc, and without it they fall back to
 * defaults or pay nothing. payAndCount() changes the balance at once and leaves only the count-up
 * and the follow-up step to a sequence.
 */
#include "game/ui/level/VictoryWindow.h"

#include <string>

#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameControll.h"
#include "game/core/LevelBuilder.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/MoneyCountUp.h"

namespace {

// An empty cell is 0 without a warning; text or an overflowing number is 0 with one. stoi stops at
// the first character that does not fit, so "12.5" gives 12.
int toInt(const std::string& cell) {
    try {
        return cell.empty() ? 0 : std::stoi(cell);
    } catch (const std::exception&) {
        eng::Debug::logWarning("victory: reward '" + cell + "' is not a number");
        return 0;
    }
}

}  // namespace

void VictoryWindow::takeSession() {
    gc = GameControll::gameControll.get();
    mainUI = MainUI::mainUI.get();
    if (MainUI* hud = mainUI.get()) {
        if (eng::GameObject* money = eng::Content::child(hud->gameObject(), "MONEY_count")) money->setActive(true);
        moneyUI = hud->moneyText();
        hud->enableKeyAndShow();
    }
}

int VictoryWindow::wonContract() const {
    if (!gc) return 1;
    // Winning a boss level has already moved the controller to the next contract: 4 there means
    // contract 3 was won.
    return gc->CurrContract() - (gc->IsBossLevel() ? 1 : 0);
}

int VictoryWindow::wonLevel() const { return gc ? gc->CurrLevel() - 1 : 0; }

int VictoryWindow::levelReward() const {
    const int c = wonContract();
    LevelBuilder* catalogue = LevelBuilder::levelBuilder.get();
    if (!catalogue) {
        eng::Debug::logWarning("victory: no level catalogue, no level reward");
        return 0;
    }
    const int position = catalogue->getCurrLvlInContract(c, wonLevel());
    return toInt(StaticFunction::getLvlRevard(LevelBuilder::getCurrContract(c), position));
}

void VictoryWindow::payAndCount(int amount, std::function<void()> after) {
    if (!gc) {
        eng::Debug::logError("victory: no level controller, nothing paid");
        // Returning here also skips `after`, so the window does not move on.
        return;
    }
    // Must come before Money() is read: the count runs from the value returned here to the balance
    // after payment.
    const int old = MoneyCountUp::pay(*gc, mainUI.get(), amount);
    startSequence(countThen(old, gc->Money(), std::move(after)));
}

// Takes `after` by value, so the coroutine owns it once payAndCount() has returned.
eng::Task VictoryWindow::countThen(int from, int to, std::function<void()> after) {
    co_await MoneyCountUp::run(moneyUI, from, to);
    if (after) after();
}
