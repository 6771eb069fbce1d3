#pragma once
// The hero lobby over a level: page through the heroes owned, choose the one
// to play with, switch between unlocked skins, and spend tokens to raise the
// shown hero from level 1 to 20; levels grant skins and hero perks as the
// hero-level table says. A rewarded ad pays tokens, more at higher levels.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/ui/meta/OverlayWindowLight.h"

namespace eng {
class ParticleSystem;
class Text;
}  // namespace eng
class GameControll;
class MainUI;
class MaxAds;
class PopapHeroTwistLobby;
class Save;
struct HeroLevelsConfigRow;

class NewHeroLobbyController : public eng::Component {
public:
    static eng::Ref<NewHeroLobbyController> newHeroLobbyController;
    static constexpr int kTopLevel = 20;

    // The base stats the scene authors; the perks add to them.
    int _heroHeal = 100;
    int _heroDefence = 0;
    float _heroReload = 1.2f;
    int _heroBullet = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void loadGame();
    void rightClickBtn();
    void leftClickBtn();
    void chooseHeroBtn();
    void chencheHeroSkin(int slot);
    void upgradeLvl();
    void adsBtnToken();
    void twistHero();
    void showHelpPerk(int slot);
    void showHelpParams();
    void closeWindows();
    // Opens the level-skin shop that lives inside this window.
    void openSkinShop();
    void lvlUpEffect();

    std::string getLevelInfo(int lvl) const;
    std::string getLelevOpenSkin(int id) const;

    // What the window shows now.
    const std::string& shownHero() const { return _currHeroId; }
    int shownLevel() const { return _currHeroLevel; }
    int shownSkin() const { return _currHeroSkin; }
    const std::array<std::string, 6>& perkStates() const { return _currHeroPerkInfoInfo; }
    const std::array<std::string, 3>& skinStates() const { return _currHeroOpenSkinInfo; }
    int tokenReward() const { return _tokenGetReward; }
    int heroHeal() const { return _heroHeal; }
    int heroDefence() const { return _heroDefence; }
    float heroReload() const { return _heroReload; }
    int heroBullet() const { return _heroBullet; }

private:
    void loadAllinfoHero();
    void loadInfoCurrHero();
    void showSkinOpen();
    void loadUIParaminfo();
    void loadPerkInfo();
    void loadStatsInfo();
    void loadHeroSkin();
    void loadHeroLevelUI();
    void loadCostUpdgradeAndToken();
    void checkOpenHero();
    void checkAttemptSlot(int slotId, const std::string& heroId);
    void storeEntry();
    void setTokenText();
    void afterPage();
    int entryIndex(const std::string& heroId) const;
    eng::Task hideLater(eng::Ref<eng::GameObject> info);

    Save* _saveGame = nullptr;
    eng::Ref<GameControll> _gc;
    std::string _currHeroId = "H_1";
    int _currHeroLevel = 1;
    int _currHeroSkin = 1;
    std::array<std::string, 3> _currHeroOpenSkinInfo{"open", "close", "close"};
    std::array<std::string, 6> _currHeroPerkInfoInfo{"close", "close", "close", "close", "close", "close"};
    std::vector<std::vector<std::string>> _allheroInfo;
    const HeroLevelsConfigRow* _currHeroRowData = nullptr;
    eng::Ref<PopapHeroTwistLobby> _twist;
    eng::Ref<MainUI> _mainUI;
    OverlayWindowLight _light;
    eng::Ref<eng::GameObject> _skinCont, _chars_windows, _perkCont, _statsCont, _btnChooseCont, _conteynerX, _upgradeCont;
    eng::Ref<eng::Text> _tokenText;
    int _heroHealDefault = 100;
    int _heroDefenceDefault = 0;
    float _heroReloadDefault = 1.2f;
    int _heroBulletDefault = 0;
    std::array<std::string, 6> _heroQueue{"H_1", "", "", "", "", ""};
    int _heroQueueInner = 0;
    eng::SequenceId _perkHelpTimer = 0;
    eng::SequenceId _statsHelpTimer = 0;
    eng::Ref<eng::ParticleSystem> _lvlUpEffect;
    eng::Ref<eng::GameObject> _upgradeBtn, _tokenBtn;
    int _tokenGetReward = 0;
    bool _showRewartStart = false;
    eng::Ref<MaxAds> _ads;
    RewardedAdRequest _request;
};
