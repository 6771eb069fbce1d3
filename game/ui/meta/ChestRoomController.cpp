#include "game/ui/meta/ChestRoomController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/SaveFile.h"
#include "game/player/CameraShake.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/ChestMoneyPopap.h"
#include "game/ui/meta/ChestOpening.h"
#include "game/ui/meta/ChestRoomBtnAmin.h"
#include "game/ui/meta/ChestRoomSetting.h"
#include "game/ui/meta/MetaScreen.h"

eng::Ref<ChestRoomController> ChestRoomController::chestRoomController;

ENG_COMPONENT(ChestRoomController) {
    t.method("clickToBox", &ChestRoomController::clickToBox);
    t.method("adsKeyStart", &ChestRoomController::adsKeyStart);
    t.method("goNext", &ChestRoomController::goNext);
    t.method("setVibro", &ChestRoomController::setVibro);
}

namespace {
constexpr int kEpicWeapons = 5;
constexpr int kPartsPerWeapon = 6;

void stopAnimator(eng::GameObject* go) {
    if (auto* anim = go ? go->getComponent<eng::Animator>() : nullptr) anim->speed = 0;
}
}  // namespace

void ChestRoomController::awake() {
    chestRoomController = this;
    MetaScreen::prepareStandalone();
    _ads = MaxAds::maxAds.get();
    _saveGame = SaveFile::read();
    if (_saveGame.chestRoomId == 0) {
        _saveGame.chestRoomId = 1;
        SaveFile::write(_saveGame);
    }
    eng::GameObject* window = gameObject().findChild("Canvas_chestroom/CHEST_window");
    eng::GameObject* buttons = window ? window->findChild("BUTTONS") : nullptr;
    _keyCont = buttons ? buttons->findChild("Keys") : nullptr;
    _weaponCont = window ? window->findChild("RIFLES") : nullptr;
    _chestCont = window ? window->findChild("CHESTS") : nullptr;
    _zaglushka = window ? window->findChild("Zaglushka") : nullptr;
    _moneyText = UiLookup::text(window, "MONEY_count/Money_count_Text");
    _btnAnim = buttons ? buttons->getComponent<ChestRoomBtnAmin>() : nullptr;
    stopAnimator(_weaponCont.get());
    stopAnimator(buttons);
    setKey();
    setMoneyUI();
    findWeapon();
    MetaScreen::addDebugServices();
    if (!_ads) _ads = MaxAds::maxAds.get();
    auto table = GoogleSheetToJson::chestRoomConfig;
    const int rows = table ? int(table->chestRooms.size()) : 0;
    _chestRoomId = std::clamp(_saveGame.chestRoomId - 1, 0, std::max(0, rows - 1));
    if (rows > 0) {
        freePart = MetaScreen::wholeNumber(table->chestRooms[size_t(_chestRoomId)].freePart);
        paidPart = MetaScreen::wholeNumber(table->chestRooms[size_t(_chestRoomId)].paidPart);
    }
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->showFeedAd("宝箱界面-原生", 2, "extra_win");
    eng::Debug::log("chest room: " + std::to_string(_saveGame.keyCount) + " keys, row " +
                    std::to_string(_chestRoomId + 1) + ", weapon e_" + std::to_string(_currWeapon + 1) + " at " +
                    std::to_string(_currWeaponOpen) + "/6");
}

void ChestRoomController::update() { MetaScreen::reloadOnDevKey(_isRestartDevBtn); }

// ---- weapon picture ----------------------------------------------------------------------

void ChestRoomController::findWeapon() {
    if (!_saveGame.openEpicWeapon) _saveGame.openEpicWeapon = Save::defaultOpenEpicWeapon();
    const auto& parts = *_saveGame.openEpicWeapon;
    _currWeapon = kEpicWeapons - 1;
    _currWeaponOpen = parts.empty() ? 0 : parts.back();
    for (int i = 0; i < int(parts.size()) && i < kEpicWeapons; ++i)
        if (parts[size_t(i)] < kPartsPerWeapon) {
            _currWeapon = i;
            _currWeaponOpen = parts[size_t(i)];
            break;
        }
    const int last = parts.size() >= size_t(kEpicWeapons) ? parts[kEpicWeapons - 1] : 0;
    if (last != kPartsPerWeapon) {
        setWeaponInfo();
    } else {
        openAllWeapon = true;
        showZaglushka();
    }
}

void ChestRoomController::setWeaponInfo() {
    if (!_weaponCont) return;
    const std::string shown = "e_" + std::to_string(_currWeapon + 1);
    for (eng::Transform* w : _weaponCont->transform().children()) {
        eng::GameObject& weapon = w->gameObject();
        weapon.setActive(weapon.name() == shown);
        if (weapon.name() != shown) continue;
        for (int p = 1; p <= kPartsPerWeapon; ++p)
            UiLookup::show(&weapon, "p" + std::to_string(p), p <= displayedParts());
    }
    eng::GameObject* window = _weaponCont->parentObject();
    const std::string count = std::to_string(displayedParts()) + "/6";
    UiLookup::setLocalised(UiLookup::text(window, "Text_parts"), "PARTS COLLECTED " + count, "#txt_partsColl", count);
}

int ChestRoomController::displayedParts() const {
    // A part in flight shows on the picture only when it lands.
    return _isFlyPart ? std::max(0, _currWeaponOpen - 1) : _currWeaponOpen;
}

void ChestRoomController::showZaglushka() {
    eng::GameObject* window = _weaponCont ? _weaponCont->parentObject() : nullptr;
    UiLookup::show(window, "Text_parts", false);
    if (_weaponCont) _weaponCont->setActive(false);
    if (_zaglushka) _zaglushka->setActive(true);
}

eng::GameObject* ChestRoomController::weaponPart(int weapon, int part) const {
    if (!_weaponCont) return nullptr;
    return _weaponCont->findChild("e_" + std::to_string(weapon + 1) + "/p" + std::to_string(part));
}

void ChestRoomController::playRiflesAnimation() {
    if (auto* anim = _weaponCont ? _weaponCont->getComponent<eng::Animator>() : nullptr) {
        anim->speed = 1;
        anim->play("Rifles_part");
    }
}

// ---- keys and money ------------------------------------------------------------------------

void ChestRoomController::setKey() {
    for (int k = 1; k <= 3; ++k) UiLookup::show(_keyCont.get(), "Key_" + std::to_string(k), _saveGame.keyCount >= k);
}

void ChestRoomController::setMoneyUI() {
    if (_moneyText) _moneyText->text = std::to_string(_saveGame.money);
}

void ChestRoomController::setMoneyPartUI(int partMoney) {
    if (_moneyText) _moneyText->text = std::to_string(MetaScreen::wholeNumber(_moneyText->text) + partMoney);
}

void ChestRoomController::setVibro() {
    if (!_saveGame.vibroEnable) return;
    if (CameraShake* shake = CameraShake::onMainCamera()) shake->vibrateNoCheck();
}

// ---- chests --------------------------------------------------------------------------------

void ChestRoomController::clickToBox(int id) {
    // A key is spent when the lid opens; chests already opening hold theirs.
    if (_clickToBoxStart || _saveGame.keyCount - _pending <= 0) return;
    eng::GameObject* chest = _chestCont ? _chestCont->findChild("CHEST_" + std::to_string(id)) : nullptr;
    auto* opening = chest ? chest->getComponent<ChestOpening>() : nullptr;
    auto* anim = chest ? chest->getComponent<eng::Animator>() : nullptr;
    if (!opening || !anim || opening->opened() || !chest->activeInHierarchy()) return;
    opening->markOpened();
    ++_pending;
    anim->play("Chest_open");
    _clickToBoxStart = true;
    startSequence(unblockTaps());
}

eng::Task ChestRoomController::unblockTaps() {
    co_await eng::WaitSeconds(0.2f);
    _clickToBoxStart = false;
}

void ChestRoomController::setRevardBox(int id, RevartTypeEnim rev) {
    _pending = std::max(0, _pending - 1);
    if (_saveGame.keyCount <= 0) return;
    --_saveGame.keyCount;
    setKey();
    eng::GameObject* popaps = gameObject().findChild("Canvas_popaps/POPAPS");
    const std::string n = std::to_string(id);
    if (rev == RevartTypeEnim::partWeapon) {
        // The part goes into the record with the key that paid for it.
        setWeaponNewPart();
        _partOnShow = _currWeaponOpen;
        _isFlyPart = true;
        if (eng::GameObject* popup = popaps ? popaps->findChild("PARTS_" + n) : nullptr) popup->setActive(true);
        eng::Debug::log("chest room: chest " + n + " paid part " + std::to_string(_currWeaponOpen) + "/6 of e_" +
                        std::to_string(_currWeapon + 1));
    } else {
        auto table = GoogleSheetToJson::chestRoomConfig;
        int lo = 0, hi = 0;
        if (table && size_t(_chestRoomId) < table->chestRooms.size()) {
            lo = MetaScreen::wholeNumber(table->chestRooms[size_t(_chestRoomId)].minMoney);
            hi = MetaScreen::wholeNumber(table->chestRooms[size_t(_chestRoomId)].maxMoney);
        }
        const int amount = hi > lo ? eng::Random::range(lo, hi) : lo;
        _saveGame.money += amount;
        eng::GameObject* popup = popaps ? popaps->findChild("MONEY_" + n) : nullptr;
        if (popup) {
            popup->setActive(true);
            UiLookup::setText(popup, "MONEY/Text_money", "+" + std::to_string(amount));
            if (auto* fly = popup->getComponent<ChestMoneyPopap>()) fly->setPart(amount, _moneyText, popup->name());
            else setMoneyPartUI(amount);
        } else {
            setMoneyPartUI(amount);
        }
        eng::Debug::log("chest room: chest " + n + " paid money " + std::to_string(amount) + ", money " +
                        std::to_string(_saveGame.money));
    }
    SaveFile::write(_saveGame);
    startSequence(checkLater());
}

eng::Task ChestRoomController::checkLater() {
    co_await eng::WaitSeconds(0.3f);
    checkBtnOpen(false);
}

void ChestRoomController::setWeaponNewPart() {
    if (!_saveGame.openEpicWeapon) _saveGame.openEpicWeapon = Save::defaultOpenEpicWeapon();
    auto& parts = *_saveGame.openEpicWeapon;
    if (size_t(_currWeapon) >= parts.size()) return;
    int& count = parts[size_t(_currWeapon)];
    count = std::clamp(count + 1, 1, kPartsPerWeapon);
    _currWeaponOpen = count;
    if (count == kPartsPerWeapon) {
        _saveGame.currWeapon = _currWeapon + 6;
        eng::Debug::log("chest room: epic weapon e_" + std::to_string(_currWeapon + 1) + " assembled and equipped");
    }
    SaveFile::write(_saveGame);
}

void ChestRoomController::partLanded() {
    _isFlyPart = false;
    setWeaponInfo();
    playRiflesAnimation();
    setVibro();
    if (_currWeaponOpen >= kPartsPerWeapon) startSequence(weaponPopupLater());
    else checkBtnOpen(true);
}

eng::Task ChestRoomController::weaponPopupLater() {
    ChestRoomSetting* setting = ChestRoomSetting::chestRoomSetting.get();
    co_await eng::WaitSeconds(setting ? setting->timeWaitPopupOpen : 1.0f);
    eng::GameObject* popup = gameObject().findChild("Canvas_popaps/POPAPS/POPAP_weapon");
    if (!popup) co_return;
    // Its animator starts the popup's clip when the popup comes up.
    popup->setActive(true);
    if (auto* anim = popup->getComponent<eng::Animator>()) anim->speed = 1;
}

void ChestRoomController::checkBtnOpen(bool isPart) {
    if (_btnAnim) _btnAnim->checkBtnOpen(isPart);
}

// ---- buttons -------------------------------------------------------------------------------

void ChestRoomController::adsKeyStart() {
    // One ad per visit: the paid keys are the second and last phase.
    if (_showRewartStart || _adRequest.running() || !canTabBtnAds || _nextGameStart || !_isFreePick) return;
    _adRequest.start(*this, "keyWeapon", [this] { setRewardKey(); });
}

void ChestRoomController::setRewardKey() {
    _isFreePick = false;
    _saveGame.keyCount = 3;
    if (_btnAnim) _btnAnim->setPaidKey();
    setKey();
    SaveFile::write(_saveGame);
    eng::Debug::log("chest room: three keys for an ad");
}

void ChestRoomController::goNext() {
    if (_showRewartStart || _adRequest.running() || !canTabBtnAds || _nextGameStart) return;
    _nextGameStart = true;
    _saveGame.keyCount = 0;
    ++_saveGame.chestRoomId;
    SaveFile::write(_saveGame);
    eng::Debug::log("chest room: left for level " + std::to_string(_saveGame.currLevel));
    MetaScreen::leave(_saveGame.currLevel, _saveGame.currConstact);
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->closeFeedAd("钥匙开启宝箱-原生", nullptr);
}
