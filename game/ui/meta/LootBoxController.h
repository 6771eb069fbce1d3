#pragma once
// The loot-box screen after a boss: up to three boxes, the first free and
// the others for an ad. Each pays fixed money and tokens and gives one
// chance at the best prize: the hero of this visit's row (who joins the
// hero lobby and becomes the hero in use) or, once every hero is won, a
// token super prize. The screen reads the save file itself.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/config/LootBoxConfigs.h"
#include "game/core/Save.h"

class LootBoxSetting;
class MaxAds;

class LootBoxController : public eng::Component {
public:
    enum class rowType { money = 0, token = 1, procentOpen = 2, superPrize = 3, heroId = 4 };

    // Arrivals of the three particle flights: arrival number and source name.
    static eng::Event<int, const std::string&> onAnimMoneyEnd;
    static eng::Event<int, const std::string&> onAnimTokenEnd;
    static eng::Event<int, const std::string&> onAnimTokenSuperEnd;
    static eng::Ref<LootBoxController> lootBoxController;

    eng::Ref<MaxAds> _ads;
    Save _saveGame;
    eng::Ref<LootBoxSetting> _lootBoxSetting;
    eng::Ref<eng::GameObject> _chestObj;
    eng::Ref<eng::GameObject> _btnCont;
    eng::Ref<eng::Text> _moneyText;
    eng::Ref<eng::Text> _tokenText;
    eng::Ref<eng::Text> _bestPrize;
    eng::Ref<eng::Text> _moneyOpen;
    eng::Ref<eng::Text> _tokenOpen;
    eng::Ref<eng::Image> _moneyBack;
    eng::Ref<eng::Image> _tokenBack;
    eng::Ref<eng::GameObject> _heroIconCont;
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::GameObject> _animPopapHero;
    std::shared_ptr<LootBoxConfigs> _lootBoxConfig;
    int _lootBoxCurrRow = 0;  // 0-based row of this visit
    int _numberOpenBox = 1;
    int _partCount = 7;
    int _currMoney = 0, _currToken = 0, _currTokenSuper = 0;
    int _moneyTemp = 0, _TokenTemp = 0, _TokenTempSuper = 0;
    bool _isRestartDevBtn = false;
    std::string _heroIdToOpen;
    bool _allHeroIsOpen = false;
    bool _showRewartStart = false;
    bool _prizeIsWin = false;

    const std::string& HeroIdToOpen() const { return _heroIdToOpen; }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;
    void update() override;

    // Buttons.
    void openFreeBtn();
    void adsBtnClick();
    void loadNextLevel();
    void adsBeforeLoadLevel(const std::string& typeEvent, bool isWin);

    // Animation events.
    void prizLoadFirst();
    void animOpenEnd();
    void animOpenSkinStop();
    void animOpenSkinEnd();
    void prizesOpenTokensEnd();
    void startParticlBestPrise();
    void spawnMoney();
    void spawnToken();
    void animFinishEnd();
    void climeHero();

    void loadGame();
    void saveGame();
    // The current box's value of the current row; "" for a box outside 1..3.
    std::string getRowData(rowType type) const;
    void loadHeroForOpen();
    void setLootBoxRoomId();
    void openHero();
    // A box is opening: its animation runs until the next box or the exit.
    bool opening() const { return _opening; }

private:
    const LootBoxConfigRow* row() const;
    void loadHeroIkon();
    void fly(const std::string& prefab, const std::string& from, const std::string& to,
             eng::Event<int, const std::string&>& arrivals);
    void count(eng::Text* counter, int& left, int perArrival, int arrived);
    void moneyPartEnd(int arrived, const std::string& from);
    void tokenPartEnd(int arrived, const std::string& from);
    void tokenSuperPrizePartEnd(int arrived, const std::string& from);
    void leave();
    eng::Task showNoThanksLater();

    RewardedAdRequest _adRequest;
    bool _opening = false;
    bool _leaving = false;
    bool _subscribed = false;
};
