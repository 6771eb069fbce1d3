#pragma once
// The perk shop: a level of its own between levels, with three cards. Cards
// 1 and 2 sell consumables for money, card 3 a bullet perk or ammunition for
// money, a rewarded ad or free, depending on the hero's state and where the
// player stands in the contract list. The screen reads the save file itself
// and writes the whole record back after every change; leaving counts the
// level and goes on through the fader.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/config/PercConfig.h"
#include "game/core/Save.h"

class HeroHealBar;
class MaxAds;

class ShopLobbyUI : public eng::Component {
public:
    static eng::Ref<ShopLobbyUI> shopLobby;

    // How a card is sold.
    enum class SellKind { money, ad, free };

    Save _saveGame;
    int32_t _currLevel = 0;
    int32_t _money = 0;
    int32_t _bulletCount = 0;
    bool _musicEnable = true;
    bool _vibroEnable = true;
    int32_t _currSkinPers = 0;
    eng::Ref<eng::AudioSource> backGraundMusic;
    eng::Ref<eng::Text> _moneyUI;
    eng::Ref<eng::Text> _bulletUI;
    int32_t _currHPHero = 0, _maxHPHero = 0;
    int32_t _currDefence = 0, _maxDefence = 0;
    int32_t _currStarCops = 0;
    eng::Ref<MaxAds> _ads;
    eng::Ref<eng::GameObject> _btnAds;
    eng::Ref<eng::GameObject> _moneyAnim;
    int32_t _adsReward = 0;
    float _reloadSpeed = 1;
    bool _needShowFinger = false;
    eng::Ref<HeroHealBar> _bar;
    eng::Ref<eng::GameObject> _perkSlot_1, _perkSlot_2, _perkSlot_3;
    eng::Ref<eng::GameObject> _finger;
    std::string _perkName_1, _perkName_2, _perkName_3;
    float _moreMoneyPerk = 1;
    bool _secondLifePerk = false, _explosivBulletPerk = false, _freezBulletPerk = false, _electroBulletPerk = false,
         _twizeShotPerk = false, _buckShotPerk = false, _threeAmmoPerk = false;
    float _timerLevelPlay = 0;
    bool _showRewartStart = false;
    int32_t _levelCountForAds = 0;
    std::shared_ptr<PercConfig> _perkConf;

    bool MusicEnable() const { return _musicEnable; }
    void MusicEnable(bool v) { _musicEnable = v; }
    bool VibroEnable() const { return _vibroEnable; }
    void VibroEnable(bool v) { _vibroEnable = v; }

    // Every perk a card can show, in the order of the card images.
    static const std::vector<std::string>& perkNames();

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;

    // Buttons.
    void buyFirstSlotMoney();
    void buySecondSlotMoney();
    void buyThreeSlotMoney();
    void buyThreeSlotAds();
    void buyThreeSlotFree();
    void getMoneyForAds();
    void goNext();
    void setMusic();
    void setVibro();
    void goToGDPR();

    void showFinder();
    const PercConfigs* getPerc(const std::string& name) const;
    int getLoopCount() const;
    void loadGame();
    void saveGame();

    // The offers, as drawn at start; card 3's way of selling.
    const std::string& offer(int card) const;
    SellKind threeSlotKind() const { return _threeKind; }
    // The price on a card's money button.
    int price(int card) const;

    // The offer rules on the working copies (also used before the cards exist).
    std::string firstSlot();
    std::string secondSlot();
    std::string threeSlot(SellKind& kind);

private:
    void setAllPerk();
    void setCard(int card, const std::string& perk, SellKind kind);
    void setReel(eng::GameObject* card, const std::string& perk);
    void checkCostBtn();
    eng::GameObject* slot(int card) const;
    eng::GameObject* moneyButton(int card) const;
    void buyForMoney(int card, const std::vector<std::string>& sells);
    // Grants a perk; false when the card does not sell it.
    void applyPerk(const std::string& perk);
    void grantWithoutMoney(int card);
    void setGet(int card);
    void setRewardMoney();
    void spendMoney(int cost);
    void showMoney();
    void sendStart();
    void sendFinish();
    void playMusic();

    eng::Task countMoney(float from, int to, bool up);
    eng::Task bulletPop();
    eng::Task fillStars(float from);

    SellKind _threeKind = SellKind::money;
    RewardedAdRequest _adRequest;
    eng::SequenceId _countSeq = 0, _starSeq = 0, _popSeq = 0;
    bool _isRestartDevBtn = false;
    bool _started = false;
};
