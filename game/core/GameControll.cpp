/*
 * Runs one level from scene start to scene change. awake() reads the saved record into working
 * copies and places the police, and start() trims the enemies, counts the rest and subscribes to
 * their deaths. Those events drive killBandit() and checkWin() to win(), while heroDead() leads to
 * lose(). Both endings report the result, and the fader in winOrLostAndLoadScreen() then changes
 * the scene. Gameplay changes the working copies, and saveGame() must run before the next scene's
 * awake() for a change to carry over. The hero, HUD and cameras are held as plain components and
 * cast to their interfaces at each use.
 */
#include "game/core/GameControll.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameSetting.h"
#include "game/core/LevelBuilder.h"
#include "game/core/LevelLoaderFader.h"
#include "game/core/LevelSetup.h"
#include "game/core/SaveFile.h"
#include "game/core/SessionAds.h"
#include "game/core/SessionBandit.h"
#include "game/core/SessionCamera.h"
#include "game/core/SessionCivil.h"
#include "game/core/SessionHero.h"
#include "game/core/SessionHeroCar.h"
#include "game/core/SessionHud.h"
#include "game/core/StaticFunction.h"

// The strings are the names reflection knows these members by, so renaming one breaks whatever
// looks it up by that name.
ENG_COMPONENT(GameControll) {
    t.field("pause", &GameControll::pause);
    t.field("isTommyGanLevel", &GameControll::isTommyGanLevel);
    t.field("backGraundMusic", &GameControll::backGraundMusic);
    t.method("nextLevel", &GameControll::nextLevel);
    t.method("reloadContractLost", &GameControll::reloadContractLost);
    t.method("rateClose", &GameControll::rateClose);
    t.method("rate", &GameControll::rate);
    t.method("setGDBR", &GameControll::setGDBR);
    t.method("secondLifeEmpty", &GameControll::secondLifeEmpty);
    t.method("reloadHpAndDefenceStart", &GameControll::reloadHpAndDefenceStart);
    t.method("clearDataKey", &GameControll::clearDataKey);
    t.method("setCopStar", &GameControll::setCopStar);
    t.method("openAllSkinDev", &GameControll::openAllSkinDev);
}

// Set in awake() once the record has been read, and released in onDestroy().
eng::Ref<GameControll> GameControll::gameControll;
std::string GameControll::appPackageId = "com.brackwater.marksman";

namespace {

constexpr const char* kFaderPrefab = "prefab/Fade";
constexpr const char* kCatalogPrefab = "prefab/Engine/AllLevelGuilder";
// 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
constexpr long long kTicksAtUnixEpoch = 621355968000000000LL;

// Casts across from the component to an interface it also implements. An empty reference or a
// component without that interface gives nullptr, so callers test the result.
template <class Hook> Hook* hookOf(const eng::Ref<eng::Component>& ref) {
    return dynamic_cast<Hook*>(ref.get());
}

// The component of the object that implements the hook, as a component.
template <class Hook> eng::Component* componentWith(const eng::GameObject* go) {
    if (!go) return nullptr;
    return dynamic_cast<eng::Component*>(go->getComponent<Hook>());
}

// Delay in seconds before the alarm is raised, with 0.05 as the fallback when the scene has no
// settings object.
float waitToAttempt() {
    GameSetting* setting = GameSetting::gameSetting.get();
    return setting ? setting->WaitToAttempt : 0.05f;
}

}  // namespace

// ---- lifecycle ------------------------------------------------------------------

void GameControll::awake() {
    // A level started on its own (no boot scene) still needs its tables and texts.
    GoogleSheetToJson::fillMissingFromOffline();
    if (!LevelBuilder::levelBuilder) {
        if (eng::GameObject* catalog = eng::Content::prefab(&gameObject(), kCatalogPrefab)) eng::instantiate(*catalog);
        else eng::Debug::logError(std::string("GameControll: no level catalogue '") + kCatalogPrefab + "'");
    }
    // These two calls belong together and come first: the damage time below needs _currLevel, and
    // parseStarCops() needs _currStarCops.
    loadGame();
    readWorkingCopies();
    // Must follow readWorkingCopies(), which would otherwise put the record's sensitivities back.
    // The saveGame() in start() then writes these fixed values into the record.
    if (!GameSetting::DevMenuEnable) {
        sensivity = 2.5f;
        sensScope = 6.0f;
    }
    gameControll = this;
    // The clamp leaves a narrow range: level 0 gives 2.5, level 1 gives 2.4, and level 20 would
    // give 0.5 but is held at 2.4. The help left by a defeat is added after the clamp, so 2.4 +
    // 0.6 makes 3.0.
    _timeToDamageHero = std::clamp(2.5f - 0.1f * float(_currLevel), 2.4f, 2.5f) + _timeToDamageHeroHelp;

    if (eng::GameObject* player = LevelSetup::findObjectWithTag("Player")) hero = componentWith<SessionHero>(player);
    eng::World::get().forEachActive([&](eng::GameObject& g) {
        for (auto& c : g.components())
            if (!_ads && dynamic_cast<SessionAds*>(c.get())) _ads = c.get();
    });

    eng::SceneManager::sceneLoaded().add(this, &GameControll::onSceneLoaded);
    _sceneLoadedSubscribed = true;

    // Done in awake() so that the police are settled before start() counts the enemies.
    parseStarCops();
}

void GameControll::onSceneLoaded(const std::string&) {
    // Shader variants are warmed up by the renderer itself; the controller
    // only has to make sure it listens once.
    eng::SceneManager::sceneLoaded().remove(this, &GameControll::onSceneLoaded);
    // Tells onDestroy() that the subscription is already gone.
    _sceneLoadedSubscribed = false;
}

void GameControll::start() {
    if (GameSetting::gameSetting) eng::Physics::setGravity(GameSetting::gameSetting->phiziks);
    // Counts every start of a level, restarts included, and is saved at once so the count survives
    // leaving the level early.
    ++_levelCountForAds;
    saveGame();

    if (eng::GameObject* effect = eng::Content::child(gameObject(), "effect/Headshot")) _sheadShotEff = effect;
    eng::World::get().forEachActive([&](eng::GameObject& g) {
        if (!_mainUI) _mainUI = componentWith<SessionHud>(&g);
    });
    if (eng::GameObject* cam = eng::Content::findWithTag(&gameObject(), "MainCamera")) {
        // Both kinds of camera may sit on the one tagged object, so each is sorted by what it says
        // of itself. If two are of the same kind, the later one is kept.
        for (SessionCamera* c : cam->getComponents<SessionCamera>()) {
            auto* comp = dynamic_cast<eng::Component*>(c);
            if (c->isFirstPersonCamera()) _camContrFPS = comp;
            else _camContr = comp;
        }
    }

    // The car is looked for only in these levels, on the object this controller hangs under.
    // Finding it turns levelType() from "gun" into "drive".
    if (isTommyGanLevel)
        if (eng::GameObject* parent = gameObject().parentObject()) _carHero = componentWith<SessionHeroCar>(parent);

    // Snipers must go before the count. One that was counted and then removed could never be
    // killed, and _banditKill would never reach _banditAll.
    deleteSniper();
    setCountEnemyInLevel();

    // The music lives in the boot scene; a level started on its own has none.
    if (eng::GameObject* sound = eng::Content::find(&gameObject(), "soundBack", eng::Content::optional))
        backGraundMusic = eng::Content::component<eng::AudioSource>(*sound, "AudioSource");

    // Sent after the car lookup because levelType() depends on _carHero.
    StaticFunction::sendLevelStart(_currLevel, eng::SceneManager::activeSceneName(), levelType(), _levelCountForAds,
                                   StaticFunction::getLoopCount());

    // The switch acts on the listener's volume, not on the music source, so it governs what the
    // listener hears as a whole.
    eng::AudioListener::setVolume(_musicEnable ? 1.0f : 0.0f);

    checkKeyPicked();
    swichHero();
}

void GameControll::update() {
    // Called every frame, not just on the first one.
    SaveFile::startCompleted();  // the save this start read let it reach a level frame
    _timerLevelPlay += eng::Time::deltaTime();
    if (GameSetting::isDeveloperBuild()) devKeys();
}

void GameControll::devKeys() {
    // getKey() reports a held key, so this can run on many frames in a row and relies on the
    // "already dead" test in heroDead().
    if (eng::Input::getKey('1')) heroDead();
    if (eng::Input::getKeyDown('2')) win();
    // The flag allows one restart per level, since each further one would create another fader.
    if (eng::Input::getKeyDown('3') && !_isRestartDevBtn) {
        _isRestartDevBtn = true;
        restart(false, true);
    }
    if (eng::Input::getKeyDown('4')) AttamptEnemy();
}

void GameControll::onDestroy() {
    // Needed when the controller goes away before a scene-loaded event has reached it; otherwise
    // the event would keep a handler on a destroyed object.
    if (_sceneLoadedSubscribed) eng::SceneManager::sceneLoaded().remove(this, &GameControll::onSceneLoaded);
    // Clears the static reference only if it still points here, so a controller that has already
    // taken over is not wiped out.
    if (gameControll == this) gameControll.reset();
}

// ---- hooks --------------------------------------------------------------------------

SessionHero* GameControll::heroHook() const { return hookOf<SessionHero>(hero); }
SessionHud* GameControll::hudHook() const { return hookOf<SessionHud>(_mainUI); }
SessionCamera* GameControll::sniperCamera() const { return hookOf<SessionCamera>(_camContr); }
SessionCamera* GameControll::fpsCamera() const { return hookOf<SessionCamera>(_camContrFPS); }

// ---- enemies and kills ------------------------------------------------------------------

eng::GameObject* GameControll::enemyRoot() const {
    // The shared root for counting enemies, placing police, removing snipers and switching keys
    // off. Callers skip their work when it is null.
    eng::GameObject* level = LevelSetup::findRootObject("Level_objects");
    return level ? eng::Content::child(*level, "enemy") : nullptr;
}

void GameControll::setCountEnemyInLevel() {
    if (eng::GameObject* enemies = enemyRoot()) {
        for (SessionCivil* civil : enemies->getComponentsInChildren<SessionCivil>()) {
            // A congressman is a civilian by type but a target by rule: his death counts towards
            // victory and not as a civilian killed.
            if (civil->isCongressman()) {
                ++_banditAll;
                civil->deadEvent().add(this, &GameControll::killBandit);
            } else {
                civil->deadEvent().add(this, &GameControll::killCivil);
            }
        }
        for (SessionBandit* bandit : enemies->getComponentsInChildren<SessionBandit>()) {
            ++_banditAll;
            bandit->deadEvent().add(this, &GameControll::killBandit);
        }
    }
    // Shows the starting total, for example 0 of 8, before the first kill.
    if (SessionHud* hud = hudHook()) hud->setEnemyKillTextUI(_banditAll, _banditKill);
}

void GameControll::killBandit() {
    ++_banditKill;
    if (SessionHud* hud = hudHook()) hud->setEnemyKillTextUI(_banditAll, _banditKill);
    checkWin();
}

void GameControll::killCivil() {
    ++_civilKillCountInLeevl;
    if (SessionHud* hud = hudHook()) hud->setCivilKillTextUI(_civilKillCountInLeevl);
}

void GameControll::checkWin() {
    // Reached from killBandit(), so a level without enemies is not won the moment it starts. Slow
    // motion begins before win() so that it covers the victory.
    if (_banditKill == _banditAll) {
        slowTime();
        win();
    }
}

int GameControll::progressPercent() const {
    // Also keeps the division below from dividing by zero. The result is cut down to a whole
    // number: 3 of 8 gives 300 / 8 = 37.
    if (_banditKill == 0 || _banditAll <= 0) return 0;
    return _banditKill * 100 / _banditAll;
}

std::string GameControll::levelType() const {
    // The car is tested first because a driving level also has isTommyGanLevel set.
    if (_carHero) return "drive";
    return isTommyGanLevel ? "gun" : "normal";
}

// ---- victory and defeat ------------------------------------------------------------------

void GameControll::win() {
    // The level number, contract and stars below may advance only once per level, whether the last
    // kill or the developer key gets here first.
    if (_levelWIN) return;
    if (SessionHud* hud = hudHook()) {
        hud->hideLastChance();
        hud->blockRestart();
    }
    _timeToDamageHeroHelp = 0;
    _levelWIN = true;
    // From here on _currLevel is the next level. The fader is handed this number, and the report
    // at the end subtracts 1 to name the level just played.
    ++_currLevel;

    // Health and armour live in the hero during play, so they are fetched before saving. This must
    // also precede the boss branch, whose reset replaces them.
    if (SessionHero* h = heroHook()) {
        currHPHero = h->getCurrHPHero();
        currDefenceHero = h->getDefenceHPHero();
    }

    if (_isBossLevel) {
        ++_currContract;
        // Written straight into the record because it has no working copy; the saveGame() below
        // stores it.
        _saveGame.lootBoxLoadNextStage = true;
        resetCarriedState();
    } else if (!isTommyGanLevel) {
        // At most two dead civilians count, plus one star for the win and one more past the last
        // contract. With 4 stars and 5 civilians killed the result is 4 + 2 + 1 = 7; with 9 stars
        // in a later loop, 9 + 2 + 1 + 1 = 13 is capped at 10.
        const int civilians = std::clamp(_civilKillCountInLeevl, 0, 2);
        const int loopBonus = _currContract > GameSetting::MaxLevelContracts ? 1 : 0;
        _currStarCops = std::clamp(_currStarCops + civilians + 1 + loopBonus, 0, _maxStarCops);
    }
    // Saved once the level, contract, hero and stars have all been updated, so the record never
    // holds half a victory.
    saveGame();

    if (isTommyGanLevel) {
        if (SessionCamera* cam = fpsCamera()) cam->levelWin();
    } else if (SessionCamera* cam = sniperCamera()) {
        cam->gunGoToPlace();
        cam->levelWin();
    }

    // A boss level reports the loop of the contract it closed, not of the next one.
    const int loop = _isBossLevel ? StaticFunction::getLoopCount(_currContract - 1) : StaticFunction::getLoopCount();
    const int seconds = int(std::nearbyint(_timerLevelPlay));
    // The progress is a fixed 100 because win() can also come from the developer key while enemies
    // are still alive.
    StaticFunction::sendLevelFinish(_currLevel - 1, eng::SceneManager::activeSceneName(), "win", seconds,
                                    _levelCountForAds, loop, std::string("100"), levelType());
}

void GameControll::heroDead() {
    SessionHero* h = heroHook();
    // The hero knows whether he is dead. Without a hero, _heroLost takes that role, so a defeat is
    // reported once.
    if (h ? h->isHeroDead() : _heroLost) return;
    // The perk diverts the defeat: no lose screen and no report. It stays set until
    // secondLifeEmpty() spends it.
    if (_secondLifePerk) {
        if (h) h->secondLife();
        return;
    }
    _heroLost = true;
    lose();
    if (h) h->dead();
    // Unlike after a win, _currLevel has not moved and names the level just played.
    sendLevelFinish("lose", _currLevel, StaticFunction::getLoopCount());
}

void GameControll::sendLevelFinish(const std::string& result, int levelNumber, int levelLoop) {
    StaticFunction::sendLevelFinish(levelNumber, eng::SceneManager::activeSceneName(), result,
                                    int(std::nearbyint(_timerLevelPlay)), _levelCountForAds, levelLoop,
                                    std::to_string(progressPercent()), levelType());
}

void GameControll::lose() {
    // Extra time for the next attempt. It is used only in awake(), so it does not change the level
    // in progress, and win() sets it back to 0.
    _timeToDamageHeroHelp = 0.6f;
    if (SessionHud* hud = hudHook()) hud->showLoseUI();
}

void GameControll::secondLifeEmpty() {
    // Uses up the perk and refills health, then saves, so a reload cannot bring the second life
    // back.
    _secondLifePerk = false;
    currHPHero = maxHPHero;
    saveGame();
}

// ---- alarm and slow motion ------------------------------------------------------------------

void GameControll::AttamptEnemy() {
    // _attemptPending covers the wait and _isAttempt the time after it, so the alarm is raised
    // once per level however many shots or sightings ask for it.
    if (_isAttempt || _attemptPending) return;
    _attemptPending = true;
    startSequence(attemptSequence());
}

eng::Task GameControll::attemptSequence() {
    co_await eng::WaitSeconds(waitToAttempt());
    // Listeners run while IsAttempt() is still false. One that calls AttamptEnemy() again is
    // stopped by _attemptPending, which is why that flag is cleared last.
    OnAttemptEvent.raise();
    _isAttempt = true;
    _attemptPending = false;
}

void GameControll::slowTime() { startSequence(slowTimeSequence()); }

eng::Task GameControll::slowTimeSequence() {
    eng::Time::setTimeScale(0.5f);
    co_await eng::WaitSeconds(1.0f);
    eng::Time::setTimeScale(1.0f);
}

void GameControll::sheadShot(const eng::Vec3& pos) {
    // Only the effect is skipped in a car level or with the UI hidden; the headshot is still
    // counted below.
    if (!_carHero && !_hideUIDebug) {
        if (eng::GameObject* effect = _sheadShotEff.get()) {
            effect->transform().setPosition(pos);
            if (auto* particles = effect->getComponent<eng::ParticleSystem>()) particles->play();
        }
    }
    ++_headShot;
}

// ---- cameras and perks ----------------------------------------------------------------------

bool GameControll::levelEnd() const {
    SessionCamera* cam = isTommyGanLevel ? fpsCamera() : sniperCamera();
    return cam ? cam->isLevelEnd() : true;
}

int GameControll::getPerk() const {
    // Only the sniper camera carries a bullet perk, so a level with just the first-person camera
    // gives 0.
    SessionCamera* cam = sniperCamera();
    return cam ? cam->getPerkType() : 0;
}

float GameControll::getMoreMoneyPerkAll() const {
    SessionHero* h = heroHook();
    // The level's multiplier and the hero's bonus are added, not multiplied: 1.0 + 0.5 gives 1.5,
    // and 1.0 + 6.0 is held at 5.0.
    return std::clamp(_moreMoneyPerk + (h ? h->getMorePerkHero() : 0.0f), 0.0f, 5.0f);
}

// ---- leaving the level ----------------------------------------------------------------------

void GameControll::nextLevel() { winOrLostAndLoadScreen(true, false); }

void GameControll::reloadContractLost() { winOrLostAndLoadScreen(false, false); }

void GameControll::restart(bool isLose, bool /*showAds*/) {
    // After a defeat heroDead() has already sent "lose", so only a restart by choice is reported
    // here.
    if (!isLose) sendLevelFinish("restart", _currLevel, StaticFunction::getLoopCount());
    winOrLostAndLoadScreen(false, true);
}

// The two flags tell the fader which way to go: a win is (true, false), a lost contract (false,
// false) and a restart (false, true). After a win _currLevel is already the next level.
void GameControll::winOrLostAndLoadScreen(bool iswin, bool restart) {
    eng::GameObject* prefab = eng::Content::prefab(&gameObject(), kFaderPrefab);
    LevelLoaderFader* fader = prefab ? eng::instantiate(*prefab)->getComponent<LevelLoaderFader>() : nullptr;
    if (!fader) {
        eng::Debug::logError(std::string("GameControll: no fader in '") + kFaderPrefab + "'; the level stays");
        return;
    }
    fader->loadNextSceen(_currLevel, _currContract, iswin, restart);
}

// ---- carried state ---------------------------------------------------------------------------

void GameControll::reloadHpAndDefenceStart() { resetCarriedState(); }

// Puts the values carried between levels back to their starting state, with multipliers at a
// neutral 1.0. It touches only the working copies, so a saveGame() has to follow for the record to
// change.
void GameControll::resetCarriedState() {
    currDefenceHero = 0;
    _currStarCops = 0;
    _bulletCount = 0;
    currHPHero = 100;
    _moreMoneyPerk = 1.0f;
    _secondLifePerk = false;
    _explosivBulletPerk = false;
    _freezBulletPerk = false;
    _electroBulletPerk = false;
    _reloadSpeed = 1.0f;
    _threeAmmoPerk = false;
    _twizeShotPerk = false;
    _buckShotPerk = false;
}

// ---- rating, privacy, skins ---------------------------------------------------------------------

void GameControll::rateIsShowed() {
    using namespace std::chrono;
    // Nanoseconds divided by 100 give ticks, which are then moved to the year 1 origin. One second
    // after the start of 1970 is 10000000 ticks, stored as 621355968010000000.
    const long long ticks =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100 + kTicksAtUnixEpoch;
    _timeToCloseStar = std::to_string(ticks);
    _closeStar = true;
    ++_saveGame.countRateShow;
    saveGame();
}

void GameControll::rate(int starCount) {
    // Any rating, low or high, ends the requests for good. Only five stars open the store, and the
    // game then goes on to the next level either way.
    _doNotShowStar = true;
    saveGame();
    if (starCount == 5) eng::Platform::openUrl("market://details?id=" + appPackageId);
    winOrLostAndLoadScreen(true, false);
}

// Closing goes on to the next level without setting _doNotShowStar, so the player may be asked
// again.
void GameControll::rateClose() { winOrLostAndLoadScreen(true, false); }

void GameControll::setGDBR() {
    _gdbr = true;
    saveGame();
}

void GameControll::checkGDBR() {
    if (_gdbr) return;
    if (SessionHud* hud = hudHook()) hud->gdbrShow();
}

void GameControll::saveNewOpenSkinPers(int val) {
    // The index comes from outside, and one beyond the list would write past the vector's end.
    if (val < 0 || val >= int(_openSkinPers.size())) {
        eng::Debug::logWarning("GameControll: no level skin " + std::to_string(val));
        return;
    }
    // 1 marks a skin as opened but not bought, and saveNewOpenSkinPersAndBuy() raises it to 2. The
    // index is remembered because that call takes no argument.
    _openSkinPers[val] = 1;
    _openSkinPersButNoBuy = val;
    saveGame();
}

void GameControll::saveNewOpenSkinPersAndBuy() {
    const int val = _openSkinPersButNoBuy;
    if (val < 0 || val >= int(_openSkinPers.size())) return;
    StaticFunction::sendSkinUnlock(val);
    _openSkinPers[val] = 2;
    _currSkinPers = val;
    _openSkinPersButNoBuy = 0;
    saveGame();
}

void GameControll::setBoss() {
    // Must be set before win(), which then closes the contract and resets the carried state
    // instead of adding stars.
    _isBossLevel = true;
    if (SessionHud* hud = hudHook()) hud->swichWinWindowsBoss();
}

void GameControll::setCopStar(int val) {
    // The police are placed in awake(), so the scene has to be reloaded, and the save must come
    // first for the reload to read the new value. saveGame() limits it to 0 to 10.
    _currStarCops = val;
    saveGame();
    eng::SceneManager::loadScene(eng::SceneManager::activeSceneName());
}

// ---- music -----------------------------------------------------------------------------------------

void GameControll::playMusic() {
    if (eng::AudioSource* music = backGraundMusic.get()) {
        // Also lifts the mute that start() applied, without changing _musicEnable.
        eng::AudioListener::setVolume(1.0f);
        music->unPause();
    }
}

void GameControll::stopMusic() {
    eng::AudioSource* music = backGraundMusic.get();
    // Paused rather than stopped, so playMusic() can carry on from the same place.
    if (music && music->isPlaying()) music->pause();
}

// ---- record ----------------------------------------------------------------------------------------

const std::vector<std::string>& GameControll::getHeroData() const {
    // The method returns a reference, so the empty fallback must outlive the call; a local one
    // would leave it dangling.
    static const std::vector<std::string> none;
    return _saveGame.HeroData ? *_saveGame.HeroData : none;
}

const std::string& GameControll::getHeroId() const {
    static const std::string none;
    return _saveGame.currHeroId ? *_saveGame.currHeroId : none;
}

void GameControll::openAllSkinDev() {
    if (!GameSetting::isDeveloperBuild()) return;
    _saveGame.lootBoxHeroOpen = {"H_2", "H_3", "H_4", "H_5", "H_6"};
    saveGame();
}

// Fields the record may lack are optional and get a default here, so the rest of the class works
// with plain values.
void GameControll::readWorkingCopies() {
    const Save& s = _saveGame;
    _money = s.money;
    _token = s.token;
    _currLevel = s.currLevel;
    _currContract = s.currConstact;
    _musicEnable = s.musucEnable;
    _vibroEnable = s.vibroEnable;
    _timeToDamageHeroHelp = s.timeToDamageHeroHelp;
    _levelCountForAds = s.levelCountForAds;
    _openSkinPers = s.openSkinPers.value_or(Save::defaultOpenSkinPers());
    _currSkinPers = s.currSkinPers;
    _currWeapon = s.currWeapon;
    _openNormalWeapon = s.openNormalWeapon.value_or(Save::defaultOpenNormalWeapon());
    _openEpicWeapon = s.openEpicWeapon.value_or(Save::defaultOpenEpicWeapon());
    maxHPHero = s.maxHPHero;
    currHPHero = s.currHPHero;
    maxDefenceHero = s.maxDefenceHero;
    currDefenceHero = s.currDefenceHero;
    damageHero = s.damageHero;
    _currStarCops = s.currStarCops;
    _bulletCount = s.bulletCountNew;
    _reloadSpeed = s.reloadSpeed;
    _moreMoneyPerk = s.moreMoneyPerk;
    _secondLifePerk = s.secondLifePerk;
    _explosivBulletPerk = s.explosivBulletPerk;
    _freezBulletPerk = s.freezBulletPerk;
    _electroBulletPerk = s.electroBulletPerk;
    _twizeShotPerk = s.twizeShotPerk;
    _buckShotPerk = s.buckShotPerk;
    _threeAmmoPerk = s.threeAmmoPerk;
    _gdbr = s.setGDPR;
    _closeStar = s.closeStar;
    _doNotShowStar = s.doNotShowStar;
    _timeToCloseStar = s.timeToCloseStar.value_or("");
    sensivity = s.sensivity;
    sensivityIdle = s.sensivityIdle;
    sensivityFPS = s.sensivityFPS;
    sensivityFPSIdle = s.sensivityFPSIdle;
    sensScope = s.sensScope;
    keyCount = s.keyCount;
    _keyPicked = s.keyPicked.value_or("");
}

void GameControll::saveGame() {
    // The record is updated in place. Fields without a working copy, such as countRateShow, pass
    // through unchanged, but a direct change through getSave() to a field listed below is
    // overwritten.
    Save& s = _saveGame;
    s.money = _money;
    s.token = _token;
    s.currLevel = _currLevel;
    s.currConstact = _currContract;
    s.musucEnable = _musicEnable;
    s.vibroEnable = _vibroEnable;
    s.timeToDamageHeroHelp = _timeToDamageHeroHelp;
    s.levelCountForAds = _levelCountForAds;
    s.openSkinPers = _openSkinPers;
    s.currSkinPers = _currSkinPers;
    s.currWeapon = _currWeapon;
    s.openNormalWeapon = _openNormalWeapon;
    s.openEpicWeapon = _openEpicWeapon;
    s.currHPHero = currHPHero;
    s.maxDefenceHero = maxDefenceHero;
    s.currDefenceHero = currDefenceHero;
    s.damageHero = damageHero;
    // setCopStar() accepts any number, so the limit is enforced again on the way into the record.
    s.currStarCops = std::clamp(_currStarCops, 0, _maxStarCops);
    s.bulletCountNew = _bulletCount;
    s.reloadSpeed = _reloadSpeed;
    s.moreMoneyPerk = _moreMoneyPerk;
    s.secondLifePerk = _secondLifePerk;
    s.explosivBulletPerk = _explosivBulletPerk;
    s.freezBulletPerk = _freezBulletPerk;
    s.electroBulletPerk = _electroBulletPerk;
    s.twizeShotPerk = _twizeShotPerk;
    s.buckShotPerk = _buckShotPerk;
    s.threeAmmoPerk = _threeAmmoPerk;
    s.setGDPR = _gdbr;
    s.closeStar = _closeStar;
    s.doNotShowStar = _doNotShowStar;
    s.timeToCloseStar = _timeToCloseStar;
    s.sensivity = sensivity;
    s.sensivityIdle = sensivityIdle;
    s.sensivityFPS = sensivityFPS;
    s.sensivityFPSIdle = sensivityFPSIdle;
    s.sensScope = sensScope;
    s.keyCount = keyCount;
    s.keyPicked = _keyPicked;
    SaveFile::write(s);
}

// Replaces only the record. Until readWorkingCopies() has run, the working copies are the old
// ones, and a saveGame() would write them over what was loaded.
void GameControll::loadGame() { _saveGame = SaveFile::readRepaired(); }

// ---- level set-up from progress ----------------------------------------------------------------------

void GameControll::parseStarCops() {
    eng::GameObject* enemies = enemyRoot();
    // Levels without police have no group.
    eng::GameObject* cops = enemies ? eng::Content::child(*enemies, "cops_helper", eng::Content::optional) : nullptr;
    if (cops) LevelSetup::placePolice(*cops, _currStarCops);
}

void GameControll::deleteSniper() {
    if (eng::GameObject* enemies = enemyRoot())
        LevelSetup::removeSecondPassSnipers(*enemies, _currContract, GameSetting::MaxLevelContracts);
}

void GameControll::checkKeyPicked() {
    // A key is identified by its contract and scene name. setKey() records the same pair, so the
    // two must keep building it alike or a collected key would appear again.
    const int authored = LevelBuilder::getCurrContract(_currContract);
    if (!LevelSetup::keyAlreadyPicked(_keyPicked, authored, eng::SceneManager::activeSceneName())) return;
    if (eng::GameObject* enemies = enemyRoot())
        for (SessionBandit* bandit : enemies->getComponentsInChildren<SessionBandit>(true)) bandit->setKeyFalse();
}

void GameControll::setKey() {
    // Stops at 3: a further key leaves the count there but is still noted as picked.
    keyCount = std::clamp(keyCount + 1, 0, 3);
    _keyPicked = LevelSetup::withKeyEntry(_keyPicked, LevelBuilder::getCurrContract(_currContract),
                                          eng::SceneManager::activeSceneName());
    saveGame();
    if (SessionHud* hud = hudHook()) hud->setKeyUIScope(keyCount);
}

void GameControll::clearDataKey() {
    _keyPicked.clear();
    saveGame();
}

void GameControll::swichHero() {
    if (isTommyGanLevel) return;
    // Falls back to the tag when the scene's player has no component that implements SessionHero.
    eng::GameObject* oldHero = hero ? &hero->gameObject() : LevelSetup::findObjectWithTag("Player");
    if (!oldHero) {
        eng::Debug::logWarning("GameControll: no hero object tagged 'Player' to replace");
        return;
    }
    std::optional<std::string> path = LevelSetup::heroModelPath(getHeroData(), getHeroId());
    // The path and the model are checked before anything changes, so a failure leaves the scene's
    // own hero in play.
    if (!path) return;
    eng::GameObject* model = eng::Content::prefab(&gameObject(), *path);
    if (!model) {
        eng::Debug::logWarning("GameControll: no hero model '" + *path + "'");
        return;
    }
    // A reference into the old hero, which therefore has to stay alive until the new one stands in
    // his place and under his parent.
    eng::Transform& at = oldHero->transform();
    eng::GameObject* fresh = eng::instantiate(*model, at.position(), at.rotation(), at.parent());

    hero.reset();
    // The controller is added by name, so this code needs no knowledge of its class. If the type
    // is not registered, hero stays empty and heroHook() gives nullptr.
    if (eng::TypeRegistry::find("HeroController")) hero = fresh->addComponentByName("HeroController");
    if (SessionHero* h = heroHook()) h->initWeaponSwicher();

    // By now hero refers to the new controller while the old object still exists, so listeners can
    // switch over before it is destroyed on the next line.
    OnHeroChenchedEvent.raise();
    eng::destroyImmediate(oldHero);
}
