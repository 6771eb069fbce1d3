#pragma once
// The controller of one level session. It loads the progress record into
// working copies, trims the scene to the progress, counts enemies and kills,
// decides victory and defeat, carries health, armour, perks and the wanted
// level from level to level, raises the alarm that wakes all enemies, and
// hands over to the fader for the next scene. Everything in the level finds
// it through the static gameControll.
//
// The hero, the cameras, the HUD, the actors and the hero's car are reached
// through the Session* interfaces they implement; a level without one of them
// still runs (a level without cameras counts as ended, with no bullet perk).
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/Save.h"

namespace eng {
class AudioSource;
}
class SessionHero;
class SessionCamera;
class SessionHud;

class GameControll : public eng::Component {
public:
    static eng::Ref<GameControll> gameControll;
    // The app's package identifier, for the store page of a 5-star rating.
    static std::string appPackageId;

    // ---- set per scene and read by other parts -------------------------------
    bool pause = false;
    eng::Ref<eng::Component> hero;  // the hero's HeroController (a SessionHero)
    int maxHPHero = 100;
    int currHPHero = 100;
    int damageHero = 60;
    int maxDefenceHero = 100;
    int currDefenceHero = 0;
    eng::Ref<eng::AudioSource> backGraundMusic;
    eng::Event<> OnAttemptEvent;
    eng::Event<> OnHeroChenchedEvent;
    bool isTommyGanLevel = false;
    // The aim sensitivities before the save file's are read (and a bot's
    // when a scene has no level controller).
    static constexpr float defaultSensivity = 3.0f;
    static constexpr float defaultSensivityFPS = 2.5f;
    float sensivity = defaultSensivity;
    float sensivityIdle = 5.0f;
    float sensivityFPS = defaultSensivityFPS;
    float sensivityFPSIdle = 5.0f;
    float sensScope = 6.0f;
    int keyCount = 0;
    bool keyIsFly = false;

    // ---- lifecycle ---------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // ---- operations ----------------------------------------------------------------
    void killBandit();
    void killCivil();
    void checkWin();
    void win();
    void heroDead();
    void lose();
    void secondLifeEmpty();
    void AttamptEnemy();
    void sheadShot(const eng::Vec3& pos);
    void slowTime();
    bool levelEnd() const;
    int getPerk() const;
    float getMoreMoneyPerkAll() const;
    void nextLevel();
    void reloadContractLost();
    void restart(bool isLose, bool showAds);
    void winOrLostAndLoadScreen(bool iswin, bool restart);
    void reloadHpAndDefenceStart();
    void rateIsShowed();
    void rate(int starCount);
    void rateClose();
    void setGDBR();
    void checkGDBR();
    void saveNewOpenSkinPers(int val);
    void saveNewOpenSkinPersAndBuy();
    void setBoss();
    void setCopStar(int val);
    void playMusic();
    void stopMusic();
    const std::vector<std::string>& getHeroData() const;
    const std::string& getHeroId() const;
    void openAllSkinDev();
    void saveGame();
    void loadGame();

    // Level set-up from progress.
    void parseStarCops();
    void deleteSniper();
    void checkKeyPicked();
    void swichHero();
    void setKey();
    void clearDataKey();

    // Progress of this level: the integer percentage of enemies killed.
    int progressPercent() const;
    // "gun", "drive" or "normal".
    std::string levelType() const;

    // ---- properties ----------------------------------------------------------------
    bool VibroEnable() const { return _vibroEnable; }
    void setVibroEnable(bool v) { _vibroEnable = v; }
    bool MusicEnable() const { return _musicEnable; }
    void setMusicEnable(bool v) { _musicEnable = v; }
    float TimeToDamageHero() const { return _timeToDamageHero; }
    int CurrLevel() const { return _currLevel; }
    void setCurrLevel(int v) { _currLevel = v; }
    bool IsAttempt() const { return _isAttempt; }
    eng::Component* CarHero() const { return _carHero.get(); }
    int Money() const { return _money; }
    void setMoney(int v) { _money = v; }
    int CurrSkinPers() const { return _currSkinPers; }
    void setCurrSkinPers(int v) { _currSkinPers = v; }
    int BulletCount() const { return _bulletCount; }
    void setBulletCount(int v) { _bulletCount = v; }
    int CurrStarCops() const { return _currStarCops; }
    int BanditAll() const { return _banditAll; }
    int BanditKill() const { return _banditKill; }
    int CivilKillCountInLeevl() const { return _civilKillCountInLeevl; }
    int CurrContract() const { return _currContract; }
    void setCurrContract(int v) { _currContract = v; }
    bool IsBossLevel() const { return _isBossLevel; }
    void setIsBossLevel(bool v) { _isBossLevel = v; }
    const std::vector<int>& OpenSkinPers() const { return _openSkinPers; }
    void setOpenSkinPers(std::vector<int> v) { _openSkinPers = std::move(v); }
    float ReloadSpeed() const { return _reloadSpeed; }
    float MoreMoneyPerk() const { return getMoreMoneyPerkAll(); }
    bool SecondLifePerk() const { return _secondLifePerk; }
    bool ExplosivBulletPerk() const { return _explosivBulletPerk; }
    bool FreezBulletPerk() const { return _freezBulletPerk; }
    bool ElectroBulletPerk() const { return _electroBulletPerk; }
    bool TwizeShotPerk() const { return _twizeShotPerk; }
    bool BuckShotPerk() const { return _buckShotPerk; }
    bool ThreeAmmoPerk() const { return _threeAmmoPerk; }
    bool HideUIDebug() const { return _hideUIDebug; }
    void setHideUIDebug(bool v) { _hideUIDebug = v; }
    const std::vector<int>& OpenNormalWeapon() const { return _openNormalWeapon; }
    void setOpenNormalWeapon(std::vector<int> v) { _openNormalWeapon = std::move(v); }
    int CurrWeapon() const { return _currWeapon; }
    void setCurrWeapon(int v) { _currWeapon = v; }
    const std::vector<int>& OpenEpicWeapon() const { return _openEpicWeapon; }
    void setOpenEpicWeapon(std::vector<int> v) { _openEpicWeapon = std::move(v); }
    int Token() const { return _token; }
    void setToken(int v) { _token = v; }
    int HeadShot() const { return _headShot; }
    float TimerLevelPlay() const { return _timerLevelPlay; }
    const std::string& KeyPicked() const { return _keyPicked; }
    bool CloseStar() const { return _closeStar; }
    bool DoNotShowStar() const { return _doNotShowStar; }
    const std::string& TimeToCloseStar() const { return _timeToCloseStar; }
    bool Gdbr() const { return _gdbr; }
    Save& getSave() { return _saveGame; }

    // The hooks of the objects this level has; nullptr when it has none.
    SessionHero* heroHook() const;
    SessionHud* hudHook() const;
    SessionCamera* sniperCamera() const;
    SessionCamera* fpsCamera() const;

private:
    eng::Task attemptSequence();
    eng::Task slowTimeSequence();
    void setCountEnemyInLevel();
    void readWorkingCopies();
    void resetCarriedState();
    void sendLevelFinish(const std::string& result, int levelNumber, int levelLoop);
    void onSceneLoaded(const std::string& sceneName);
    void devKeys();
    eng::GameObject* enemyRoot() const;

    Save _saveGame;
    int _currLevel = 1;
    int _currContract = 1;
    int _money = 0;
    int _token = 0;
    int _headShot = 0;
    bool _musicEnable = true;
    bool _vibroEnable = true;
    bool _levelWIN = false;
    bool _isAttempt = false;
    bool _attemptPending = false;  // an alarm is on its way; one is enough
    bool _heroLost = false;        // defeat handled in a level without a hero
    eng::Ref<eng::Component> _mainUI;
    int _banditAll = 0;
    int _banditKill = 0;
    int _levelCountForAds = 0;
    float _timeToDamageHero = 3.0f;
    float _timeToDamageHeroHelp = 0.0f;
    float _timerLevelPlay = 0.0f;
    eng::Ref<eng::Component> _camContr;
    eng::Ref<eng::Component> _camContrFPS;
    eng::Ref<eng::Component> _carHero;
    eng::Ref<eng::Component> _ads;
    eng::Ref<eng::GameObject> _sheadShotEff;
    std::vector<int> _openSkinPers;
    int _currSkinPers = 0;
    int _openSkinPersButNoBuy = 0;
    int _currWeapon = 0;
    std::vector<int> _openNormalWeapon;
    std::vector<int> _openEpicWeapon;
    int _maxStarCops = 10;
    int _currStarCops = 0;
    int _civilKillCountInLeevl = 0;
    int _bulletCount = 0;
    bool _isBossLevel = false;
    bool _gdbr = false;
    float _moreMoneyPerk = 1.0f;
    bool _secondLifePerk = false;
    bool _explosivBulletPerk = false;
    bool _freezBulletPerk = false;
    bool _electroBulletPerk = false;
    bool _twizeShotPerk = false;
    bool _buckShotPerk = false;
    bool _threeAmmoPerk = false;
    bool _closeStar = false;
    bool _doNotShowStar = false;
    std::string _timeToCloseStar;
    float _reloadSpeed = 1.0f;
    bool _hideUIDebug = false;
    bool _isRestartDevBtn = false;
    std::string _keyPicked;
    bool _sceneLoadedSubscribed = false;
};
