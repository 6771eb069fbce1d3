#include "game/ui/meta/LobbyUI.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSetting.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/LobbyControll.h"

eng::Ref<LobbyUI> LobbyUI::lobbyUI;

ENG_COMPONENT(LobbyUI) {
    t.method("setMusic", &LobbyUI::setMusic);
    t.method("setVibro", &LobbyUI::setVibro);
    t.method("goToGDPR", &LobbyUI::goToGDPR);
}

void LobbyUI::awake() {
    lobbyUI = this;
    _lc = LobbyControll::lobbyControll.get();
}

void LobbyUI::onDestroy() {
    if (lobbyUI.get() == this) lobbyUI.reset();
}

void LobbyUI::start() {
    _moneyUI = UiLookup::text(&gameObject(), "MONEY_count/Money_count_Text");
    showMoney();
    if (eng::GameObject* badge = UiLookup::find(&gameObject(), "LOBBY_window/SHOP_button/Attention_shop")) {
        const std::vector<int> none;
        const std::vector<int>& skins = _lc ? _lc->OpenSkinPers() : none;
        badge->setActive(std::find(skins.begin(), skins.end(), 1) != skins.end());
    }
    _dev = UiLookup::find(&gameObject(), "devPanel");
    if (_dev) {
        if (!GameSetting::isDeveloperBuild()) {
            eng::World::get().destroy(_dev.get());
            _dev.reset();
        } else {
            _fps = UiLookup::text(_dev.get(), "fps");
        }
    }
}

void LobbyUI::showMoney() {
    if (eng::Text* t = _moneyUI.get())
        if (LobbyControll* lc = _lc.get()) t->text = std::to_string(lc->Money());
}

void LobbyUI::update() {
    if (!_fps) return;
    const float dt = eng::Time::unscaledDeltaTime();
    if (dt > 0) _fps->text = "FPS: " + std::to_string(int(1.0f / dt));
}

void LobbyUI::setMusic() {
    LobbyControll* lc = _lc.get();
    if (!lc) return;
    lc->setMusicEnable(!lc->MusicEnable());
    lc->saveGame();
    if (!lc->MusicEnable()) {
        eng::AudioListener::setVolume(0);
    } else {
        eng::AudioListener::setVolume(1);
        lc->playMusic();
    }
}

void LobbyUI::setVibro() {
    LobbyControll* lc = _lc.get();
    if (!lc) return;
    lc->setVibroEnable(!lc->VibroEnable());
    lc->saveGame();
}

void LobbyUI::goToGDPR() { eng::Platform::openUrl(MainUI::privacyPolicyUrl); }
