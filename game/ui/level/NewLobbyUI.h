#pragma once
// The in-level lobby's own part: the contract bar (which levels of the
// running contract are done, what kind each one is, whose boss waits at the
// end) and the badge on the hero button when a hero can be upgraded or a
// new hero waits to be seen.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GameControll;
class LevelBuilder;

class NewLobbyUI : public eng::Component {
public:
    void awake() override;
    void start() override;

    // Recomputes the hero badge ("Button_shop" / "Attention_shop").
    void checkAttempt();
    // Shows the level-kind icons of authored contract `contr`.
    void setallIkonInContract(int contr);

    eng::GameObject* contractBar() const { return _contrBar.get(); }

private:
    void buildContractBar();
    eng::GameObject* slot(int index) const;

    eng::Ref<GameControll> _gc;
    eng::Ref<eng::GameObject> _contrBar;
    eng::Ref<LevelBuilder> _lvlBuild;
    int _slotOffset = 0;
};
