#pragma once
// The chest room: one key opens one chest; a chest pays money from this
// visit's range or a part of the epic weapon being assembled (six parts
// complete and equip it). With the three keys spent the player may watch an
// ad for three more, then goes on. The screen reads the save file itself
// and writes the record at every payment.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/core/Save.h"

class ChestRoomBtnAmin;
class MaxAds;

class ChestRoomController : public eng::Component {
public:
    enum class RevartTypeEnim { money = 0, partWeapon = 1 };

    static eng::Ref<ChestRoomController> chestRoomController;

    eng::Ref<MaxAds> _ads;
    Save _saveGame;
    bool _start = false;
    eng::Ref<eng::GameObject> _keyCont;
    eng::Ref<eng::GameObject> _weaponCont;
    eng::Ref<eng::GameObject> _chestCont;
    int _currWeapon = 0;
    int _currWeaponOpen = 0;
    int _chestRoomId = 0;
    eng::Ref<eng::Text> _moneyText;
    int freePart = 0;
    int paidPart = 0;
    bool _isFreePick = true;
    bool _isFlyPart = false;
    bool _showRewartStart = false;
    bool openAllWeapon = false;
    bool canTabBtnAds = false;
    bool _isRestartDevBtn = false;
    bool _nextGameStart = false;
    bool _clickToBoxStart = false;
    eng::Ref<ChestRoomBtnAmin> _btnAnim;
    eng::Ref<eng::GameObject> _zaglushka;

    int CurrWeaponOpen() const { return _currWeaponOpen; }
    int CurrWeapon() const { return _currWeapon; }
    bool isFlyPart() const { return _isFlyPart; }
    void isFlyPart(bool v) { _isFlyPart = v; }
    bool isFreePick() const { return _isFreePick; }
    void isFreePick(bool v) { _isFreePick = v; }

    void awake() override;
    void update() override;

    void clickToBox(int id);
    void setRevardBox(int id, RevartTypeEnim rev);
    void checkBtnOpen(bool isPart);
    void setWeaponNewPart();
    void setWeaponInfo();
    void setVibro();
    void setMoneyPartUI(int partMoney);
    void setKey();
    void setMoneyUI();
    void findWeapon();
    void showZaglushka();
    int getKey() const { return _saveGame.keyCount; }
    void setStart() { _start = true; }
    void adsKeyStart();
    void goNext();

    // The part number (1..6) the flying part shows, and that part in the weapon picture.
    int partOnShow() const { return _partOnShow; }
    eng::GameObject* weaponPart(int weapon, int part) const;
    // A flown part reached the weapon picture.
    void partLanded();
    void playRiflesAnimation();
    // Chest openings started whose prize is not paid yet.
    int openingsPending() const { return _pending; }

private:
    void setRewardKey();
    eng::Task unblockTaps();
    eng::Task checkLater();
    eng::Task weaponPopupLater();
    int displayedParts() const;

    RewardedAdRequest _adRequest;
    int _partOnShow = 0;
    int _pending = 0;
};
