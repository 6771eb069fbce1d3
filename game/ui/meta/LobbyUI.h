#pragma once
// The stand-alone lobby scene's screen: money, the skin badge, the music and
// vibration switches, the privacy page and, in developer builds, the frame
// counter.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}
class LobbyControll;

class LobbyUI : public eng::Component {
public:
    static eng::Ref<LobbyUI> lobbyUI;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void setMusic();
    void setVibro();
    void goToGDPR();
    void showMoney();

private:
    eng::Ref<LobbyControll> _lc;
    eng::Ref<eng::GameObject> _dev;
    eng::Ref<eng::Text> _fps;
    eng::Ref<eng::Text> _moneyUI;
};
