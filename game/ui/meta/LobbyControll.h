#pragma once
// The stand-alone lobby scene's controller: its own copy of the progress,
// the music, and the level-skin choices shown on the lobby's hero and on the
// skin shop's preview.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Save.h"

class HeroMeshSwicher;

class LobbyControll : public eng::Component {
public:
    static eng::Ref<LobbyControll> lobbyControll;

    eng::Ref<eng::GameObject> _fade;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void switchPersOnlyUI(int id);
    void setCurrPersSkin(int id);
    void setNewBuyPersSkin(int id);
    void switchPers();
    void LoadNextScreen() {}
    void playMusic();
    void saveGame();

    bool VibroEnable() const { return _vibroEnable; }
    void setVibroEnable(bool v) { _vibroEnable = v; }
    bool MusicEnable() const { return _musicEnable; }
    void setMusicEnable(bool v) { _musicEnable = v; }
    int Money() const { return _money; }
    void setMoney(int v) { _money = v; }
    int CurrLevel() const { return _currLevel; }
    int CurrSkinPers() const { return _currSkinPers; }
    const std::vector<int>& OpenSkinPers() const { return _openSkinPers; }

private:
    int _currLevel = 1;
    int _money = 0;
    bool _musicEnable = true;
    bool _vibroEnable = true;
    int _levelCountForAds = 0;
    float _timeToDamageHeroHelp = 0;
    std::vector<int> _openSkinPers;
    int _currSkinPers = 0;
    Save _saveGame;
    eng::Ref<eng::AudioSource> backGraundMusic;
    eng::Ref<HeroMeshSwicher> _swicherPers;
    eng::Ref<HeroMeshSwicher> _swicherPersUI;
};
