#pragma once
// Developer tools in the level HUD, for developer builds only: jump to any
// level, reset or enrich the progress, unlock weapons and heroes, tune the
// aiming sensitivities, force a weapon or bullet kind, reload the tables and
// hide the HUD for clean captures. In any other build the menu removes
// itself, so players never see it.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Dropdown;
class Text;
}  // namespace eng
class GameControll;

class DevMenu : public eng::Component {
public:
    eng::Ref<eng::GameObject> windows;  // the panel with the tools
    eng::Ref<GameControll> _gc;
    eng::Ref<eng::Text> _textSens;
    eng::Ref<eng::Text> _textSensScope;
    // Preview scenes show the panel open.
    bool openOnStart = false;

    void awake() override;
    void start() override;

    // The HUD's developer button.
    void toggle();
    void loadLevelDropDown();
    void setWeapon(int val);
    void setPerType(int val);
    void reloadData();
    void moreMoney();
    void OpenAllSkinn();
    void openWeapon();
    void plusSens();
    void minusSens();
    void plusScope();
    void minusScope();
    void clearData();
    void hideUI();

    // "C=2-lvl=9(boss)" -> {2, 9}; {0, 0} for anything else.
    static std::pair<int, int> parseLevelOption(const std::string& option);

private:
    void fillLevels();
    void showSensitivities();
    // One sensitivity up or down, saved and shown.
    void nudge(float GameControll::*value, float by);
    void close();
    bool specialLevel() const;
    GameControll* gc() const;
};
