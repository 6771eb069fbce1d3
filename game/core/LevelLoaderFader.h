#pragma once
// The fade object (resource "prefab/Fade") that leaves a scene: it covers the
// screen ("Fade_in"), loads the next scene while covered, uncovers it in the
// new scene ("Fade_out") and then destroys itself. The animation events at
// the ends of the two states call canLoad and fadeEnd through the helper on
// the animated child "Window".
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/Save.h"

class LevelLoaderFader : public eng::Component {
public:
    eng::Ref<eng::Animator> _anim;
    int32_t _currLevel = 0;
    int32_t _currContract = 0;
    bool _win = false;
    bool _restart = false;
    Save _saveGame;

    // Remember where to go, survive the scene change and start covering.
    void loadNextSceen(int currLevel, int currContract, bool win, bool restart);
    void canLoad();
    void fadeEnd();
    void saveGame();

    // The scene canLoad goes to; nothing when the catalogue names none.
    std::optional<std::string> nextSceneName();

    void awake() override;

private:
    eng::Task loadNext();
};
