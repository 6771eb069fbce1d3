#include "game/ui/meta/LobbyControll.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "game/player/HeroMeshSwicher.h"

eng::Ref<LobbyControll> LobbyControll::lobbyControll;

ENG_COMPONENT(LobbyControll) {
    t.field("_fade", &LobbyControll::_fade);
    t.method("switchPersOnlyUI", &LobbyControll::switchPersOnlyUI);
    t.method("setCurrPersSkin", &LobbyControll::setCurrPersSkin);
    t.method("setNewBuyPersSkin", &LobbyControll::setNewBuyPersSkin);
    t.method("LoadNextScreen", &LobbyControll::LoadNextScreen);
    t.method("playMusic", &LobbyControll::playMusic);
}

namespace {

// The skin shop's preview waits in a window that is closed at start.
HeroMeshSwicher* switcherAt(const std::string& root, const std::string& path) {
    eng::GameObject* top = eng::GameObject::find(root);
    eng::GameObject* g = top ? eng::Content::child(*top, path) : nullptr;
    return g ? g->getComponent<HeroMeshSwicher>() : nullptr;
}

}  // namespace

void LobbyControll::awake() {
    _saveGame = SaveFile::read();
    const bool hadSkins = bool(_saveGame.openSkinPers);
    _saveGame.repairOpenSkinPers();
    _currLevel = _saveGame.currLevel;
    _money = _saveGame.money;
    _musicEnable = _saveGame.musucEnable;
    _vibroEnable = _saveGame.vibroEnable;
    _levelCountForAds = _saveGame.levelCountForAds;
    _timeToDamageHeroHelp = _saveGame.timeToDamageHeroHelp;
    _openSkinPers.assign(_saveGame.openSkinPers->begin(), _saveGame.openSkinPers->end());
    _currSkinPers = _saveGame.currSkinPers;
    if (!hadSkins) SaveFile::write(_saveGame);
    lobbyControll = this;
    if (eng::GameObject* fade = _fade.get()) fade->setActive(false);
}

void LobbyControll::onDestroy() {
    if (lobbyControll.get() == this) lobbyControll.reset();
}

void LobbyControll::start() {
    if (eng::GameObject* music = eng::GameObject::find("soundBack")) backGraundMusic = music->getComponent<eng::AudioSource>();
    _swicherPers = switcherAt("Hero_container", "heroNew_UI");
    _swicherPersUI = switcherAt("Canvas_Lobby", "SHOP_window/CameraForFillBox/heroFillBoxUI");
    switchPers();
}

void LobbyControll::switchPers() {
    if (HeroMeshSwicher* s = _swicherPers.get()) s->swich(_currSkinPers);
    if (HeroMeshSwicher* s = _swicherPersUI.get()) s->swich(_currSkinPers);
}

void LobbyControll::switchPersOnlyUI(int id) {
    if (HeroMeshSwicher* s = _swicherPersUI.get()) s->swich(id);
}

void LobbyControll::setCurrPersSkin(int id) {
    _currSkinPers = id;
    saveGame();
}

void LobbyControll::setNewBuyPersSkin(int id) {
    if (id < 0 || id >= int(_openSkinPers.size())) {
        eng::Debug::logWarning("LobbyControll: no level skin " + std::to_string(id));
        return;
    }
    StaticFunction::sendSkinUnlock(id);
    _currSkinPers = id;
    _openSkinPers[size_t(id)] = 2;
    saveGame();
}

void LobbyControll::playMusic() {
    eng::AudioSource* music = backGraundMusic.get();
    if (!music) return;
    music->volume = eng::AudioListener::volume();
    if (!music->isPlaying()) music->unPause();
}

void LobbyControll::saveGame() {
    _saveGame.currLevel = _currLevel;
    _saveGame.money = _money;
    _saveGame.musucEnable = _musicEnable;
    _saveGame.vibroEnable = _vibroEnable;
    _saveGame.levelCountForAds = _levelCountForAds;
    _saveGame.timeToDamageHeroHelp = _timeToDamageHeroHelp;
    _saveGame.openSkinPers = std::vector<int32_t>(_openSkinPers.begin(), _openSkinPers.end());
    _saveGame.currSkinPers = _currSkinPers;
    SaveFile::write(_saveGame);
}
