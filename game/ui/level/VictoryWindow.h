#pragma once
// What the three paying victory windows share: the controller and the HUD,
// the level just won (the controller has already moved on to the next one),
// its reward from the contract table, and paying with the count-up before
// the next scene.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Text;
}
class GameControll;
class MainUI;

class VictoryWindow : public eng::Component {
public:
    eng::Ref<GameControll> gc;
    eng::Ref<MainUI> mainUI;
    eng::Ref<eng::Text> moneyUI;

    // The contract and global level just won.
    int wonContract() const;
    int wonLevel() const;
    // The table reward of the level just won.
    int levelReward() const;

protected:
    // Takes the controller and HUD, shows the money counter and the keys.
    void takeSession();
    // Pays, saves, counts up, then runs `after` (usually nextLevel).
    void payAndCount(int amount, std::function<void()> after);

private:
    eng::Task countThen(int from, int to, std::function<void()> after);
};
