/*
 * Runs up to three boxes as a chain of animation events: a button starts the opening animation,
 * its end event rolls for the best prize, and animFinishEnd sets up the next box or leaves.
 * `_opening` and `_leaving` turn button calls away while a step runs. Prizes enter `_saveGame` and
 * the file at once, while the counters on screen catch up through three static events raised as
 * particles arrive. start() has to load the record and the table before it picks the hero, and
 * lootBoxRoomId has to stay on that hero's row until the visit ends.
 */
#include "game/ui/meta/LootBoxController.h"

#include <algorithm>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/ads/TimerForAds.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/SaveFile.h"
#include "game/props/CollectResourceFx.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/LootBoxSetting.h"
#include "game/ui/meta/MetaScreen.h"

eng::Event<int, const std::string&> LootBoxController::onAnimMoneyEnd;
eng::Event<int, const std::string&> LootBoxController::onAnimTokenEnd;
eng::Event<int, const std::string&> LootBoxController::onAnimTokenSuperEnd;
eng::Ref<LootBoxController> LootBoxController::lootBoxController;

ENG_COMPONENT(LootBoxController) {
    t.field("_moneyText", &LootBoxController::_moneyText);
    t.field("_tokenText", &LootBoxController::_tokenText);
    t.method("openFreeBtn", &LootBoxController::openFreeBtn);
    t.method("adsBtnClick", &LootBoxController::adsBtnClick);
    t.method("loadNextLevel", &LootBoxController::loadNextLevel);
    t.method("prizLoadFirst", &LootBoxController::prizLoadFirst);
    t.method("animOpenEnd", &LootBoxController::animOpenEnd);
    t.method("animOpenSkinStop", &LootBoxController::animOpenSkinStop);
    t.method("animOpenSkinEnd", &LootBoxController::animOpenSkinEnd);
    t.method("prizesOpenTokensEnd", &LootBoxController::prizesOpenTokensEnd);
    t.method("startParticlBestPrise", &LootBoxController::startParticlBestPrise);
    t.method("spawnMoney", &LootBoxController::spawnMoney);
    t.method("spawnToken", &LootBoxController::spawnToken);
    t.method("animFinishEnd", &LootBoxController::animFinishEnd);
    t.method("climeHero", &LootBoxController::climeHero);
}

namespace {
// Room ids run from 1 to kHeroSlots and then wrap; boxes are numbered from 1 to kBoxes.
constexpr int kHeroSlots = 5;
constexpr int kBoxes = 3;
}  // namespace

// ---- lifecycle ---------------------------------------------------------------------------

void LootBoxController::awake() {
    lootBoxController = this;
    // Done in awake so that the configuration tables have been asked for before start() copies the
    // loot-box table and searches it.
    MetaScreen::prepareStandalone();
}

void LootBoxController::start() {
    lootBoxController = this;
    _ads = MaxAds::maxAds.get();
    loadGame();
    _lootBoxSetting = LootBoxSetting::lootBoxSetting.get();
    onAnimMoneyEnd.add(this, &LootBoxController::moneyPartEnd);
    onAnimTokenEnd.add(this, &LootBoxController::tokenPartEnd);
    onAnimTokenSuperEnd.add(this, &LootBoxController::tokenSuperPrizePartEnd);
    _subscribed = true;

    eng::GameObject* root = &gameObject();
    _chestObj = root->findChild("Canvas_boxes/Chests/Chest");
    _btnCont = root->findChild("Canvas_prizes/CHEST_window/BUTTONS/Btns");
    eng::GameObject* prize = root->findChild("Canvas_prizes/CHEST_window/Best_Prize");
    _bestPrize = UiLookup::text(prize, "Text_Percent");
    _heroIconCont = prize ? prize->findChild("Icon/Mask") : nullptr;
    eng::GameObject* popaps = root->findChild("Canvas_popaps/POPAPS");
    _moneyOpen = UiLookup::text(popaps, "Money/Text_money");
    _tokenOpen = UiLookup::text(popaps, "Tokens/Text_token");
    _moneyBack = UiLookup::image(popaps, "Money/Image_3");
    _tokenBack = UiLookup::image(popaps, "Tokens/Image_3");
    _anim = root->getComponent<eng::Animator>();
    _animPopapHero = root->findChild("Canvas_popaps/POPAP_characters");
    // The counters begin at the saved totals. Later arrivals add to the number in the text, so
    // this has to be set before the first flight.
    if (_moneyText) _moneyText->text = std::to_string(_saveGame.money);
    if (_tokenText) _tokenText->text = std::to_string(_saveGame.token);
    MetaScreen::addDebugServices();
    // A second look, because addDebugServices() may just have created the ad object in a developer
    // build.
    if (!_ads) _ads = MaxAds::maxAds.get();
    _lootBoxConfig = GoogleSheetToJson::lootBoxConfig;
    loadHeroForOpen();
    eng::Debug::log("loot box: row " + std::to_string(_lootBoxCurrRow + 1) + ", best prize " +
                    (_allHeroIsOpen ? std::string("tokens") : _heroIdToOpen));
}

void LootBoxController::onEnable() {
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->showInterstitcalAdAndFullAd();
}

void LootBoxController::onDestroy() {
    // start() may not have run before the object is destroyed; the flag keeps removal paired with
    // the subscription.
    if (_subscribed) {
        onAnimMoneyEnd.remove(this, &LootBoxController::moneyPartEnd);
        onAnimTokenEnd.remove(this, &LootBoxController::tokenPartEnd);
        onAnimTokenSuperEnd.remove(this, &LootBoxController::tokenSuperPrizePartEnd);
    }
    // A newer screen may already have put itself here; its reference must survive this one's end.
    if (lootBoxController == this) lootBoxController.reset();
}

void LootBoxController::update() { MetaScreen::reloadOnDevKey(_isRestartDevBtn); }

// ---- the record and the rows -----------------------------------------------------------------

void LootBoxController::loadGame() {
    _saveGame = SaveFile::read();
    bool changed = false;
    // Room ids are 1-based, so 0 stands for a record that has no room yet and becomes the first
    // room.
    if (_saveGame.lootBoxRoomId == 0) {
        _saveGame.lootBoxRoomId = 1;
        changed = true;
    }
    // The repair call stands first: with `changed` on the left, the short circuit would skip the
    // repair whenever the room id had just been set.
    changed = _saveGame.repairLootBoxHeroOpen() || changed;
    if (changed) saveGame();
}

void LootBoxController::saveGame() { SaveFile::write(_saveGame); }

const LootBoxConfigRow* LootBoxController::row() const {
    if (!_lootBoxConfig || _lootBoxConfig->lootBoxRows.empty()) return nullptr;
    // The clamp keeps the index inside the table, and the test above rules out an empty table, for
    // which the upper bound would be -1.
    const size_t i = size_t(std::clamp(_lootBoxCurrRow, 0, int(_lootBoxConfig->lootBoxRows.size()) - 1));
    return &_lootBoxConfig->lootBoxRows[i];
}

std::string LootBoxController::getRowData(rowType type) const {
    const LootBoxConfigRow* r = row();
    if (!r) return {};
    // The hero belongs to the whole row, so it is answered before the box number is checked; the
    // other values differ from box to box.
    if (type == rowType::heroId) return r->heroID;
    if (_numberOpenBox < 1 || _numberOpenBox > kBoxes) return {};
    switch (type) {
        case rowType::money: return r->money(_numberOpenBox);
        case rowType::token: return r->token(_numberOpenBox);
        case rowType::procentOpen: return r->openChance(_numberOpenBox);
        case rowType::superPrize: return r->superPrizeToken(_numberOpenBox);
        default: return {};
    }
}

// Finds the first hero not yet won, starting at the saved room id. The row index is the room id
// minus 1, so id 3 reads row 2. On success lootBoxRoomId and _lootBoxCurrRow name the same row,
// which openHero() relies on. With an empty table nothing is chosen and the all-won flag stays
// false.
void LootBoxController::loadHeroForOpen() {
    const int rows = _lootBoxConfig ? int(_lootBoxConfig->lootBoxRows.size()) : 0;
    if (rows == 0) return;
    std::vector<std::string>& slots = *_saveGame.lootBoxHeroOpen;
    // Every row's hero owned ends the search; a bounded walk guards odd records.
    for (int step = 0; step <= rows; ++step) {
        const int r = std::clamp(_saveGame.lootBoxRoomId, 1, rows) - 1;
        const std::string& hero = _lootBoxConfig->lootBoxRows[size_t(r)].heroID;
        // Empty slots are left out of the match, so a row with an empty hero cell does not count
        // as owned just because a slot is free.
        const bool owned = std::any_of(slots.begin(), slots.end(), [&](const std::string& s) { return !s.empty() && s == hero; });
        if (!owned) {
            _heroIdToOpen = hero;
            _lootBoxCurrRow = r;
            return;
        }
        // A free slot means a hero may still be left, so the search moves on one room and saves
        // it: 3 goes to 4, and 5 goes back to 1. With no free slot it stops without moving the id.
        if (std::any_of(slots.begin(), slots.end(), [](const std::string& s) { return s.empty(); })) {
            setLootBoxRoomId();
            continue;
        }
        break;
    }
    // Reached when no slot is free or the walk has used up its steps. The last row then supplies
    // the payments, the chance and the token super prize for this visit.
    _allHeroIsOpen = true;
    _heroIdToOpen.clear();
    _lootBoxCurrRow = rows - 1;
}

// Used both by the search and on the way out through loadNextLevel(). The id is saved at once, so
// the next visit starts its search from the new room.
void LootBoxController::setLootBoxRoomId() {
    ++_saveGame.lootBoxRoomId;
    if (_saveGame.lootBoxRoomId > kHeroSlots) _saveGame.lootBoxRoomId = 1;
    saveGame();
}

void LootBoxController::openHero() {
    // The hero goes into the slot of the current room, for example room 3 into index 2. This has
    // to happen before loadNextLevel() advances the room id, or the hero would land in the next
    // slot.
    const int i = std::clamp(_saveGame.lootBoxRoomId, 1, kHeroSlots) - 1;
    const std::string hero = getRowData(rowType::heroId);
    std::vector<std::string>& slots = *_saveGame.lootBoxHeroOpen;
    if (size_t(i) < slots.size()) slots[size_t(i)] = hero;
    _saveGame.newHeroAttempt = hero;
    _saveGame.currHeroId = hero;
    saveGame();
    eng::Debug::log("loot box: won hero " + hero);
}

// ---- box look --------------------------------------------------------------------------------

void LootBoxController::prizLoadFirst() {
    if (eng::GameObject* chest = _chestObj.get()) {
        const std::string n = std::to_string(_numberOpenBox);
        for (const char* part : {"Chest_body", "Chest_cover"}) {
            eng::GameObject* holder = chest->findChild(part);
            if (!holder) continue;
            // The art is picked by child name: for box 2 only "Body_2" and "Cover_2" stay active.
            // `part` is compared as a std::string because comparing the raw pointers would not
            // compare the text.
            const std::string shown = std::string(part == std::string("Chest_body") ? "Body_" : "Cover_") + n;
            for (eng::Transform* t : holder->transform().children())
                t->gameObject().setActive(t->gameObject().name() == shown);
        }
    }
    loadHeroIkon();
}

void LootBoxController::loadHeroIkon() {
    eng::GameObject* icons = _heroIconCont.get();
    if (icons) {
        // Everything except the rays is switched off first, so a hero icon left active in the
        // scene cannot show beside the right one.
        for (eng::Transform* t : icons->transform().children()) t->gameObject().setActive(t->gameObject().name() == "Rays");
        if (!_heroIdToOpen.empty()) UiLookup::show(icons, _heroIdToOpen, true);
    }
    eng::GameObject* icon = icons ? icons->parentObject() : nullptr;
    // With every hero won the hero mask gives way to the token mask, a sibling under the same
    // parent. The amount is read again for each box because the super prize depends on the box
    // number.
    if (_allHeroIsOpen && icon) {
        icons->setActive(false);
        UiLookup::show(icon, "Mask_token", true);
        UiLookup::setText(icon, "Mask_token/Text_Best_Prize_count", getRowData(rowType::superPrize));
    }
    if (_bestPrize) _bestPrize->text = getRowData(rowType::procentOpen) + "%";
    eng::GameObject* prize = _bestPrize ? _bestPrize->gameObject().parentObject() : nullptr;
    UiLookup::show(prize, "Arrow", _numberOpenBox >= 2);
}

// ---- opening ---------------------------------------------------------------------------------

void LootBoxController::openFreeBtn() {
    if (_opening || _leaving) return;
    _opening = true;
    // Saved as soon as a box opens; leave() then finds the flag already cleared and has nothing
    // more to write for it.
    _saveGame.lootBoxLoadNextStage = false;
    saveGame();
    if (_moneyOpen) _moneyOpen->text = getRowData(rowType::money);
    if (_tokenOpen) _tokenOpen->text = getRowData(rowType::token);
    // The payments of the previous box may have hidden these backgrounds, so they are shown again
    // before the animation starts.
    if (_moneyBack) _moneyBack->setEnabled(true);
    if (_tokenBack) _tokenBack->setEnabled(true);
    UiLookup::show(_btnCont.get(), "Open_Button", false);
    UiLookup::show(_btnCont.get(), "AD_Open_Button", false);
    UiLookup::show(_btnCont.get(), "Nothanks_Button", false);
    if (_anim) _anim->play("Prizes_open_start");
}

void LootBoxController::animOpenEnd() {
    const int chance = MetaScreen::wholeNumber(getRowData(rowType::procentOpen));
    // The best prize can be won once per visit. `_prizeIsWin` is tested first, so after a win no
    // further number is drawn and the box goes straight to the finish.
    if (!_prizeIsWin && eng::Random::range(0, 100) <= chance) {
        _prizeIsWin = true;
        if (_allHeroIsOpen) {
            eng::GameObject* best = gameObject().findChild("Canvas_popaps/POPAPS/Skin/TokensBest");
            UiLookup::setText(best, "Text_token", getRowData(rowType::superPrize));
            if (best) best->setActive(true);
            if (_anim) _anim->play("Prizes_open_tokens");
        } else {
            if (_anim) _anim->play("Prizes_open_skin");
            // The hero is recorded and saved now, not when the popup is claimed, so closing the
            // game during the animation does not lose it.
            openHero();
        }
        return;
    }
    if (_anim) _anim->play("Prizes_open_finish");
}

void LootBoxController::animOpenSkinStop() {
    // Speed 0 holds the screen's animation at this frame behind the popup. It goes on when the
    // popup's claim reaches climeHero(), which sets the speed back to 1.
    if (_anim) _anim->speed = 0;
    if (_animPopapHero) _animPopapHero->setActive(true);
    if (_bestPrize) UiLookup::show(_bestPrize->gameObject().parentObject(), "Icon", false);
}

void LootBoxController::climeHero() {
    if (_anim) _anim->speed = 1;
}

void LootBoxController::animOpenSkinEnd() {
    if (_anim) _anim->play("Prizes_open_finish");
}

void LootBoxController::prizesOpenTokensEnd() {
    if (_anim) _anim->play("Prizes_open_finish");
}

void LootBoxController::startParticlBestPrise() {
    if (_bestPrize) UiLookup::show(_bestPrize->gameObject().parentObject(), "Icon", false);
    const int amount = MetaScreen::wholeNumber(getRowData(rowType::superPrize));
    // The record is paid before the particles fly; the arrivals only move the number on screen.
    _saveGame.token += amount;
    saveGame();
    eng::Debug::log("loot box: super prize " + std::to_string(amount) + " tokens, tokens " +
                    std::to_string(_saveGame.token));
    // The amount left and the share per arrival have to be set before fly(), because its fallback
    // raises the arrivals before it returns. The super prize has its own pair, so it does not
    // disturb the box's ordinary tokens, which use the same counter.
    _currTokenSuper = amount;
    _TokenTempSuper = amount / _partCount;
    fly("prefab/Engine/particles_token_fx", "token_start_super_prize", "token_end", onAnimTokenSuperEnd);
}

void LootBoxController::spawnMoney() {
    const int amount = MetaScreen::wholeNumber(getRowData(rowType::money));
    _saveGame.money += amount;
    // Written at once, not with the tokens: a payment is never half in the file.
    saveGame();
    eng::Debug::log("loot box: box " + std::to_string(_numberOpenBox) + " paid money " + std::to_string(amount) +
                    ", money " + std::to_string(_saveGame.money));
    _currMoney = amount;
    _moneyTemp = amount / _partCount;
    // Hidden during the flight when the setting asks for it; without a LootBoxSetting in the scene
    // the background stays visible.
    if (_moneyBack) _moneyBack->setEnabled(!(_lootBoxSetting && _lootBoxSetting->disablePartImage));
    fly("prefab/Engine/particles_money_fx", "money_start", "money_end", onAnimMoneyEnd);
}

void LootBoxController::spawnToken() {
    const int amount = MetaScreen::wholeNumber(getRowData(rowType::token));
    _saveGame.token += amount;
    saveGame();
    eng::Debug::log("loot box: box " + std::to_string(_numberOpenBox) + " paid tokens " + std::to_string(amount) +
                    ", tokens " + std::to_string(_saveGame.token));
    _currToken = amount;
    _TokenTemp = amount / _partCount;
    if (_tokenBack) _tokenBack->setEnabled(!(_lootBoxSetting && _lootBoxSetting->disablePartImage));
    fly("prefab/Engine/particles_token_fx", "token_start", "token_end", onAnimTokenEnd);
}

// Sends `_partCount` particles between two named points of the popups and raises `arrivals` with
// the running number for each. Whichever way it goes, the counter depends on an arrival numbered
// `_partCount` to take the remainder.
void LootBoxController::fly(const std::string& prefab, const std::string& from, const std::string& to,
                            eng::Event<int, const std::string&>& arrivals) {
    eng::GameObject* popaps = gameObject().findChild("Canvas_popaps/POPAPS");
    eng::GameObject* start = popaps ? popaps->findChild(from) : nullptr;
    eng::GameObject* end = popaps ? popaps->findChild(to) : nullptr;
    eng::GameObject* tmpl = eng::Resources::loadPrefab(prefab);
    eng::GameObject* fx = tmpl && popaps ? eng::instantiate(*tmpl, &popaps->transform()) : nullptr;
    auto* flight = fx ? fx->getComponent<CollectResourceFx>() : nullptr;
    if (!flight || !start || !end) {
        // Nothing to watch: the counter takes the whole amount at once.
        for (int n = 1; n <= _partCount; ++n) arrivals.raise(n, from);
        return;
    }
    // The callback keeps a reference to the event, not a copy. The callers pass the static events,
    // which outlive this screen; a local event would dangle.
    flight->SpawnParticlesBlast2(_partCount, &start->transform(), &end->transform(),
                                 [&arrivals](int n, const std::string& name) { arrivals.raise(n, name); });
}

// Adds one arrival's share to the counter and takes it from `left`. For 100 over 7 particles the
// share is 14: six arrivals add 84 and the seventh adds the remaining 16. For 5 the share is 0, so
// the seventh adds all 5. Once nothing is left, further arrivals are ignored.
void LootBoxController::count(eng::Text* counter, int& left, int perArrival, int arrived) {
    if (left <= 0) return;
    int add = arrived < _partCount ? std::min(perArrival, left) : left;
    left -= add;
    if (!counter) return;
    // The sum starts from the shown text, not from the record, which already holds the full
    // payment. This also lets two flights add to the same token counter.
    counter->text = std::to_string(MetaScreen::wholeNumber(counter->text) + add);
    if (eng::GameObject* box = counter->gameObject().parentObject())
        if (eng::GameObject* icon = box->findChild("Image_end")) {
            const float s = _lootBoxSetting ? _lootBoxSetting->scaleFactor : 1.2f;
            icon->transform().setLocalScale(eng::Vec3(s, s, 1));
        }
}

void LootBoxController::moneyPartEnd(int arrived, const std::string&) {
    count(_moneyText.get(), _currMoney, _moneyTemp, arrived);
}

void LootBoxController::tokenPartEnd(int arrived, const std::string&) {
    count(_tokenText.get(), _currToken, _TokenTemp, arrived);
}

// Feeds the same counter as tokenPartEnd(), but draws on the super prize's own remainder.
void LootBoxController::tokenSuperPrizePartEnd(int arrived, const std::string&) {
    count(_tokenText.get(), _currTokenSuper, _TokenTempSuper, arrived);
}

// ---- next box and leaving -----------------------------------------------------------------------

void LootBoxController::animFinishEnd() {
    // Cleared before anything else, because loadNextLevel() refuses to act while a box is opening.
    // After the third box the number becomes 4 and the screen leaves.
    _opening = false;
    ++_numberOpenBox;
    if (_numberOpenBox > kBoxes) {
        loadNextLevel();
        return;
    }
    UiLookup::show(_btnCont.get(), "Open_Button", false);
    UiLookup::show(_btnCont.get(), "AD_Open_Button", true);
    UiLookup::show(_btnCont.get(), "Nothanks_Button", false);
    startSequence(showNoThanksLater());
    // Called after the number went up, since the chest art, the chance and the super prize are all
    // looked up by it.
    prizLoadFirst();
    if (_anim) _anim->play("Prizes_in");
}

eng::Task LootBoxController::showNoThanksLater() {
    co_await eng::WaitSeconds(_lootBoxSetting ? _lootBoxSetting->waitBtnNoTnx : 3.0f);
    // Checked again after the wait: the player may have started the next box meanwhile, and the
    // button must not appear over its animation.
    if (!_opening) UiLookup::show(_btnCont.get(), "Nothanks_Button", true);
}

void LootBoxController::adsBtnClick() {
    // Refuses a second request while one is running, so one box cannot be opened by two ads.
    if (_showRewartStart || _adRequest.running() || _opening || _leaving) return;
    _adRequest.start(*this, "lootBox", [this] { openFreeBtn(); }, "double_mfzs");
}

void LootBoxController::loadNextLevel() {
    if (_leaving || _opening) return;
    // Moves the next visit to the following room. It stands behind the guard so that repeated
    // presses cannot skip rooms; adsBeforeLoadLevel() leaves the room as it is.
    setLootBoxRoomId();
    if (TimerForAds::_ready && _ads) _ads->showInterstitialMy("win_next_level");
    leave();
}

void LootBoxController::adsBeforeLoadLevel(const std::string&, bool) {
    if (_leaving || _opening) return;
    leave();
}

void LootBoxController::leave() {
    // Set first, so the buttons do nothing more while the fader takes over.
    _leaving = true;
    // A visit left before any box opened must not come back here.
    if (_saveGame.lootBoxLoadNextStage) {
        _saveGame.lootBoxLoadNextStage = false;
        saveGame();
    }
    eng::Debug::log("loot box: left for level " + std::to_string(_saveGame.currLevel));
    MetaScreen::leave(_saveGame.currLevel, _saveGame.currConstact);
}
