/*
 * Draws three perk offers once at start and turns a purchase into changes of the hero's saved
 * values. awake loads the record into working copies, start picks the perks and fills the cards,
 * and a button then pays, by money or through an ad request, before applyPerk alters the copies
 * and saveGame writes them out. Prices are read back from the button labels. Money, bullet and
 * star labels catch up through sequences whose ids are kept, so a newer animation can replace a
 * running one.
 */
#include "game/ui/meta/ShopLobbyUI.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/LevelBuilder.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "game/player/HeroHealBar.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/MetaScreen.h"

eng::Ref<ShopLobbyUI> ShopLobbyUI::shopLobby;

ENG_COMPONENT(ShopLobbyUI) {
    t.method("buyFirstSlotMoney", &ShopLobbyUI::buyFirstSlotMoney);
    t.method("buySecondSlotMoney", &ShopLobbyUI::buySecondSlotMoney);
    t.method("buyThreeSlotMoney", &ShopLobbyUI::buyThreeSlotMoney);
    t.method("buyThreeSlotAds", &ShopLobbyUI::buyThreeSlotAds);
    t.method("buyThreeSlotFree", &ShopLobbyUI::buyThreeSlotFree);
    t.method("getMoneyForAds", &ShopLobbyUI::getMoneyForAds);
    t.method("goNext", &ShopLobbyUI::goNext);
    t.method("setMusic", &ShopLobbyUI::setMusic);
    t.method("setVibro", &ShopLobbyUI::setVibro);
    t.method("goToGDPR", &ShopLobbyUI::goToGDPR);
    t.method("showFinder", &ShopLobbyUI::showFinder);
}

namespace {

// The money label waits kCountWait seconds and then moves in kCountFrames steps, one per frame, so
// the length of the count depends on the frame rate.
constexpr float kCountWait = 0.7f;
constexpr int kCountFrames = 30;

// buyForMoney applies a perk only if it is in its card's list. A name that firstSlot, secondSlot
// or threeSlot can return must therefore also stand in the matching list, or the money would be
// taken and nothing given.
const char* const kFirstSells[] = {"smallAidKit", "smallArmor", "oneAmmo", "reload"};
const char* const kSecondSells[] = {"bigAidKit", "bigArmor", "smallAmnesty", "bigAmnesty", "moreMoney", "secondLife"};
const char* const kThreeSells[] = {"smallArmor", "twizeShot", "oneAmmo", "threeAmmo", "buckShot",
                                   "explosivBullet", "smallAidKit", "electroBullet", "reload"};

template <size_t N> std::vector<std::string> list(const char* const (&names)[N]) { return {names, names + N}; }

// The list must not be empty, as one element is always taken. Callers see to that: secondSlot
// returns early on an empty list, and threeSlot falls back to its general list.
std::string pick(const std::vector<std::string>& candidates) {
    return candidates[size_t(eng::Random::range(0, int(candidates.size())))];
}

eng::Selectable* selectable(eng::GameObject* go) { return go ? go->getComponent<eng::Selectable>() : nullptr; }

}  // namespace

const std::vector<std::string>& ShopLobbyUI::perkNames() {
    static const std::vector<std::string> names = {
        "smallAidKit", "bigAidKit",     "smallArmor",    "bigArmor",  "oneAmmo",
        "threeAmmo",   "reload",        "smallAmnesty",  "bigAmnesty", "moreMoney",
        "secondLife",  "explosivBullet", "electroBullet", "twizeShot", "buckShot"};
    return names;
}

// ---- lifecycle -------------------------------------------------------------------------

void ShopLobbyUI::awake() {
    shopLobby = this;
    MetaScreen::prepareStandalone();
    loadGame();
}

void ShopLobbyUI::start() {
    // Raised and saved before sendStart, so the start event carries the new count and a restart of
    // the shop continues from it.
    ++_levelCountForAds;
    saveGame();
    MetaScreen::addDebugServices();
    _ads = MaxAds::maxAds.get();
    if (eng::GameObject* music = eng::GameObject::find("soundBack")) backGraundMusic = music->getComponent<eng::AudioSource>();
    _perkConf = GoogleSheetToJson::percConfig;
    if (auto table = GoogleSheetToJson::gameConfig; table && !table->contracts.empty())
        _adsReward = MetaScreen::wholeNumber(table->contracts[0].rewardBtn);

    eng::GameObject* root = &gameObject();
    _moneyUI = UiLookup::text(root, "MONEY_count/Money_count_Text");
    _bulletUI = UiLookup::text(root, "BULLET_count/Bullet_count_Text");
    _btnAds = UiLookup::find(root, "+300_Button");
    _moneyAnim = UiLookup::find(root, "MONEY_count/Buxes");
    _finger = UiLookup::find(root, "Finger");
    if (eng::GameObject* health = UiLookup::find(root, "Health")) _bar = health->getComponent<HeroHealBar>();
    _perkSlot_1 = UiLookup::find(root, "Slot_main_1");
    _perkSlot_2 = UiLookup::find(root, "Slot_main_2");
    _perkSlot_3 = UiLookup::find(root, "Slot_main_3");

    if (_btnAds) UiLookup::setText(_btnAds.get(), "Text", "+" + std::to_string(_adsReward));
    if (_finger) _finger->setActive(false);
    showMoney();
    if (_bulletUI) _bulletUI->text = "x" + std::to_string(_bulletCount);
    if (_bar) _bar->setStartVal(_currHPHero, _maxHPHero, _currDefence, _maxDefence);
    setAllPerk();
    sendStart();
    _starSeq = startSequence(fillStars(0));
    _started = true;
}

void ShopLobbyUI::onEnable() {
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->GameEvent("self_store");
}

void ShopLobbyUI::update() {
    _timerLevelPlay += eng::Time::deltaTime();
    MetaScreen::reloadOnDevKey(_isRestartDevBtn);
}

// ---- the record ----------------------------------------------------------------------------

void ShopLobbyUI::loadGame() {
    _saveGame = SaveFile::read();
    // The record is written back at once, but only when the repair reports a change.
    if (_saveGame.repairOpenSkinPers()) SaveFile::write(_saveGame);
    const Save& s = _saveGame;
    _currLevel = s.currLevel;
    _money = s.money;
    _bulletCount = s.bulletCountNew;
    _musicEnable = s.musucEnable;
    _vibroEnable = s.vibroEnable;
    _currSkinPers = s.currSkinPers;
    _currHPHero = s.currHPHero;
    _maxHPHero = s.maxHPHero;
    _currDefence = s.currDefenceHero;
    _maxDefence = s.maxDefenceHero;
    _currStarCops = s.currStarCops;
    _reloadSpeed = s.reloadSpeed;
    _moreMoneyPerk = s.moreMoneyPerk;
    _secondLifePerk = s.secondLifePerk;
    _explosivBulletPerk = s.explosivBulletPerk;
    _freezBulletPerk = s.freezBulletPerk;
    _electroBulletPerk = s.electroBulletPerk;
    _twizeShotPerk = s.twizeShotPerk;
    _buckShotPerk = s.buckShotPerk;
    _threeAmmoPerk = s.threeAmmoPerk;
    _levelCountForAds = s.levelCountForAds;
}

// The working copies go into the record that loadGame read, so fields without a copy, such as
// currConstact and the lvl_..._ready flags, keep their values. The two maximum values are not
// copied back, because this screen only reads them.
void ShopLobbyUI::saveGame() {
    Save& s = _saveGame;
    s.currLevel = _currLevel;
    s.money = _money;
    s.bulletCountNew = _bulletCount;
    s.musucEnable = _musicEnable;
    s.vibroEnable = _vibroEnable;
    s.currSkinPers = _currSkinPers;
    s.currHPHero = _currHPHero;
    s.currDefenceHero = _currDefence;
    s.currStarCops = _currStarCops;
    s.reloadSpeed = _reloadSpeed;
    s.moreMoneyPerk = _moreMoneyPerk;
    s.secondLifePerk = _secondLifePerk;
    s.explosivBulletPerk = _explosivBulletPerk;
    s.freezBulletPerk = _freezBulletPerk;
    s.electroBulletPerk = _electroBulletPerk;
    s.twizeShotPerk = _twizeShotPerk;
    s.buckShotPerk = _buckShotPerk;
    s.threeAmmoPerk = _threeAmmoPerk;
    s.levelCountForAds = _levelCountForAds;
    SaveFile::write(s);
}

// Uses the table kept by start, or the shared one while none is kept, so it also works before
// start. The result points into that table and is null for an unknown name or when no table is
// loaded.
const PercConfigs* ShopLobbyUI::getPerc(const std::string& name) const {
    auto table = _perkConf ? _perkConf : GoogleSheetToJson::percConfig;
    if (!table) return nullptr;
    for (const PercConfigs& row : table->percs)
        if (row.percName == name) return &row;
    return nullptr;
}

int ShopLobbyUI::getLoopCount() const { return StaticFunction::getLoopCount(_saveGame.currConstact); }

// ---- offers --------------------------------------------------------------------------------

std::string ShopLobbyUI::firstSlot() {
    // Health under 80% of the maximum decides the card without a draw: 70 of 100 gives
    // smallAidKit. Otherwise it is a random pick, which includes smallArmor while defence is below
    // 75.
    if (0.8f * float(_maxHPHero) > float(_currHPHero)) return "smallAidKit";
    if (_currDefence < 75) return pick({"smallArmor", "oneAmmo", "reload"});
    return pick({"oneAmmo", "reload"});
}

std::string ShopLobbyUI::secondSlot() {
    // The limit here is 60%, lower than on card 1. With 70 of 100 health card 1 offers the small
    // kit while this card still draws; with 50 of 100 both cards offer a kit.
    if (0.6f * float(_maxHPHero) > float(_currHPHero)) return "bigAidKit";
    std::vector<std::string> candidates;
    if (_currDefence < 50) candidates.push_back("bigArmor");
    // The two star conditions overlap: from 7 stars on both amnesties are in the draw, from 2 to 6
    // only the small one.
    if (_currStarCops >= 7) candidates.push_back("bigAmnesty");
    if (_currStarCops >= 2) candidates.push_back("smallAmnesty");
    if (!_saveGame.secondLifePerk) candidates.push_back("secondLife");
    // The value stays exactly 1 until the perk is bought, so the exact comparison works as a "not
    // bought yet" test. An amount of 25 would make it 1.25 and take the perk out of later draws.
    if (_saveGame.moreMoneyPerk == 1.0f) candidates.push_back("moreMoney");
    // Healthy, armoured, not wanted and holding both: armour tops up to the maximum.
    if (candidates.empty()) return "bigArmor";
    return pick(candidates);
}

std::string ShopLobbyUI::threeSlot(SellKind& kind) {
    const int a = LevelBuilder::getCurrContract(_saveGame.currConstact);
    int b = 0;
    // Without a LevelBuilder b stays 0. The rules below that need a certain b then do not match,
    // and the card ends in the general money offer unless contract 1 or level 6 decides it first.
    if (LevelBuilder::levelBuilder) b = LevelBuilder::levelBuilder->getCurrLvlInContract(_saveGame.currConstact, _currLevel);

    std::vector<std::string> bullets;
    if (!_explosivBulletPerk) bullets.push_back("explosivBullet");
    if (!_electroBulletPerk) bullets.push_back("electroBullet");
    // Three cases: with neither bullet perk held it returns both of them; with at least one held
    // and no shot perk, twizeShot and buckShot; once either shot perk is held as well, threeAmmo.
    // A hero with explosivBullet alone gets the two shots.
    auto general = [this] {
        if (!_explosivBulletPerk && !_electroBulletPerk) return std::vector<std::string>{"explosivBullet", "electroBullet"};
        if (_twizeShotPerk || _buckShotPerk) return std::vector<std::string>{"threeAmmo"};
        return std::vector<std::string>{"twizeShot", "buckShot"};
    };
    // Both bullet perks held: the ad offers what the general list would.
    auto fromBullets = [&] { return pick(bullets.empty() ? general() : bullets); };
    // The flag is a reference into the record. While it is false the perk is fixed to
    // explosivBullet; it is then set and written immediately, so the next visit draws from the
    // missing bullets even if the player quits without buying.
    auto oneTime = [&](bool& ready) {
        std::string perk = ready ? fromBullets() : std::string("explosivBullet");
        ready = true;
        SaveFile::write(_saveGame);
        return perk;
    };

    // The order of these rules matters: contract 1 is tested before level 6, so the free card
    // never appears inside contract 1.
    if (a == 1) {
        kind = SellKind::money;
        // Leaves out what card 1 already shows, so the two cards differ. At most one of the two
        // names can match, which leaves at least one for pick.
        std::vector<std::string> c;
        for (const char* p : {"oneAmmo", "reload"})
            if (p != _perkName_1) c.push_back(p);
        return pick(c);
    }
    if (_currLevel == 6) {
        kind = SellKind::free;
        // Only a flag is set here; the finger itself stays hidden until showFinder is called.
        _needShowFinger = true;
        return "explosivBullet";
    }
    if (a == 2 && b == 6) {
        kind = SellKind::money;
        return "buckShot";
    }
    if (a == 3 && b == 2) {
        kind = SellKind::ad;
        return oneTime(_saveGame.lvl_13_ready);
    }
    if (a == 4 && b == 2) {
        kind = SellKind::ad;
        return oneTime(_saveGame.lvl_23_ready);
    }
    if (b == 2 && (a == 5 || a == 6)) {
        kind = SellKind::ad;
        return fromBullets();
    }
    kind = SellKind::money;
    return pick(general());
}

// Card 1 has to be drawn before card 3, because threeSlot compares its candidates with
// _perkName_1. checkCostBtn comes last since it reads the prices that setCard puts on the buttons.
void ShopLobbyUI::setAllPerk() {
    _perkName_1 = firstSlot();
    setCard(1, _perkName_1, SellKind::money);
    _perkName_2 = secondSlot();
    setCard(2, _perkName_2, SellKind::money);
    _perkName_3 = threeSlot(_threeKind);
    setCard(3, _perkName_3, _threeKind);
    checkCostBtn();
}

const std::string& ShopLobbyUI::offer(int card) const {
    return card == 1 ? _perkName_1 : card == 2 ? _perkName_2 : _perkName_3;
}

eng::GameObject* ShopLobbyUI::slot(int card) const {
    return (card == 1 ? _perkSlot_1 : card == 2 ? _perkSlot_2 : _perkSlot_3).get();
}

eng::GameObject* ShopLobbyUI::moneyButton(int card) const {
    eng::GameObject* s = slot(card);
    return s ? s->findChild("Buttons/Slot_money_Button") : nullptr;
}

// The label is the source of the price, so the player is charged the number shown. A card without
// a label costs 0.
int ShopLobbyUI::price(int card) const {
    eng::Text* label = UiLookup::text(moneyButton(card), "Text");
    return label ? MetaScreen::wholeNumber(label->text) : 0;
}

void ShopLobbyUI::setCard(int card, const std::string& perk, SellKind kind) {
    eng::GameObject* s = slot(card);
    if (!s) return;
    // A perk without a table row leaves the button's existing text alone, and price() then reads
    // that text.
    if (const PercConfigs* row = getPerc(perk)) UiLookup::setText(moneyButton(card), "Text", row->cost);
    setReel(s, perk);
    // Cards 1 and 2 are sold for money only. On card 3 exactly one way of selling matches kind, so
    // the other buttons are hidden.
    if (card != 3) return;
    if (eng::GameObject* b = moneyButton(3)) b->setActive(kind == SellKind::money);
    UiLookup::show(s, "Buttons/Slot_AD_Button", kind == SellKind::ad);
    UiLookup::show(s, "Buttons/Slot_free_Button", kind == SellKind::free);
}

void ShopLobbyUI::setReel(eng::GameObject* card, const std::string& perk) {
    eng::GameObject* reel = card->findChild("Card/Mask/Perks");
    if (!reel) return;
    const auto& frames = reel->transform().children();
    for (size_t f = 0; f < frames.size(); ++f) {
        eng::GameObject& frame = frames[f]->gameObject();
        std::vector<eng::GameObject*> others;
        for (eng::Transform* img : frame.transform().children()) {
            eng::GameObject& g = img->gameObject();
            g.setActive(g.name() == "fon");
            if (g.name() != "fon" && g.name() != perk) others.push_back(&g);
        }
        // The first and last frames show the offered perk, so the reel begins and ends on it; the
        // frames between show random other perks. With five frames, 0 and 4 carry the offer and 1
        // to 3 are filler. The "fon" child stays visible in each frame and is kept out of the
        // draw.
        const bool end = f == 0 || f + 1 == frames.size();
        if (end) {
            if (eng::GameObject* shown = frame.findChild(perk)) shown->setActive(true);
        } else if (!others.empty()) {
            others[size_t(eng::Random::range(0, int(others.size())))]->setActive(true);
        }
    }
}

// Has to run after each change of money, since one purchase can put the other cards out of reach.
// A balance equal to the price is enough: 300 against 300 keeps the button active and hides its
// Overlay.
void ShopLobbyUI::checkCostBtn() {
    for (int card = 1; card <= 3; ++card) {
        eng::GameObject* b = moneyButton(card);
        if (!b) continue;
        const bool afford = _money >= price(card);
        if (eng::Selectable* sel = selectable(b)) sel->interactable = afford;
        UiLookup::show(b, "Overlay", !afford);
    }
}

// ---- buying ----------------------------------------------------------------------------------

void ShopLobbyUI::buyFirstSlotMoney() { buyForMoney(1, list(kFirstSells)); }
void ShopLobbyUI::buySecondSlotMoney() { buyForMoney(2, list(kSecondSells)); }
void ShopLobbyUI::buyThreeSlotMoney() { buyForMoney(3, list(kThreeSells)); }

void ShopLobbyUI::buyForMoney(int card, const std::vector<std::string>& sells) {
    const int cost = price(card);
    // The balance is tested again here and not left to the button's state. On a shortfall nothing
    // is taken and the buttons are refreshed to match.
    if (_money < cost) {
        checkCostBtn();
        return;
    }
    const std::string& perk = offer(card);
    spendMoney(cost);
    setGet(card);
    if (std::find(sells.begin(), sells.end(), perk) != sells.end()) applyPerk(perk);
    // Payment and item reach the file in one record.
    saveGame();
    eng::Debug::log("shop: bought " + perk + " for " + std::to_string(cost) + ", money " + std::to_string(_money));
}

void ShopLobbyUI::applyPerk(const std::string& perk) {
    const PercConfigs* row = getPerc(perk);
    const std::string value = row ? row->value : std::string();
    const int amount = MetaScreen::wholeNumber(value);
    if (perk == "smallAidKit" || perk == "bigAidKit") {
        // Health cannot pass the maximum: 70 plus 50 with a maximum of 100 stops at 100. Armour
        // below follows the same pattern with its own maximum.
        _currHPHero = std::clamp(_currHPHero + amount, 0, _maxHPHero);
        if (_bar) _bar->addHP(_currHPHero, _maxHPHero);
    } else if (perk == "smallArmor" || perk == "bigArmor") {
        _currDefence = std::clamp(_currDefence + amount, 0, _maxDefence);
        if (_bar) _bar->addDef(_currDefence, _maxDefence);
    } else if (perk == "oneAmmo" || perk == "threeAmmo") {
        _bulletCount += amount;
        stopSequence(_popSeq);
        _popSeq = startSequence(bulletPop());
    } else if (perk == "reload") {
        // The table value is a percentage, so 10 adds 0.1. moreMoney is scaled the same way, but
        // from a whole number.
        _reloadSpeed += MetaScreen::decimalNumber(value) / 100.0f;
    } else if (perk == "smallAmnesty" || perk == "bigAmnesty") {
        // One unit of amount removes two stars, and the result stays within 0 to 10: 7 stars with
        // an amount of 2 become 3, and 3 stars with the same amount become 0.
        _currStarCops = std::clamp(_currStarCops - 2 * amount, 0, 10);
        eng::Image* bar = UiLookup::image(&gameObject(), "Stars_bar/Mask");
        stopSequence(_starSeq);
        // The new run starts at the fill now on screen, so the bar glides from there even if the
        // previous run was cut short.
        _starSeq = startSequence(fillStars(bar ? bar->fillAmount : 0));
    } else if (perk == "moreMoney") {
        _moreMoneyPerk += float(amount) / 100.0f;
    } else if (perk == "secondLife") {
        _secondLifePerk = true;
    } else if (perk == "explosivBullet") {
        _explosivBulletPerk = true;
    } else if (perk == "electroBullet") {
        _electroBulletPerk = true;
    } else if (perk == "twizeShot") {
        _twizeShotPerk = true;
    } else if (perk == "buckShot") {
        _buckShotPerk = true;
    }
}

void ShopLobbyUI::setGet(int card) {
    eng::GameObject* s = slot(card);
    if (auto* anim = s ? s->getComponent<eng::Animator>() : nullptr) anim->setBool("get", true);
}

void ShopLobbyUI::grantWithoutMoney(int card) {
    const std::string& perk = offer(card);
    setGet(card);
    // These five are what threeSlot can return for an ad or for free. Its other two perks, oneAmmo
    // and reload, come from the contract 1 branch, which sells for money.
    if (perk == "explosivBullet" || perk == "electroBullet" || perk == "twizeShot" || perk == "buckShot" ||
        perk == "threeAmmo")
        applyPerk(perk);
    saveGame();
    eng::Debug::log("shop: took " + perk + (_threeKind == SellKind::ad ? " for an ad" : " free"));
}

void ShopLobbyUI::buyThreeSlotAds() {
    // goNext sets this flag, so no ad can be started once the player is leaving the shop.
    if (_showRewartStart) return;
    std::string place = _perkName_3;
    // The ad place is the perk name in lower case, such as "explosivbullet" for explosivBullet.
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(place.begin(), place.end(), place.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    _adRequest.start(*this, place, [this] { grantWithoutMoney(3); });
}

void ShopLobbyUI::buyThreeSlotFree() {
    grantWithoutMoney(3);
    if (_finger) _finger->setActive(false);
}

void ShopLobbyUI::showFinder() {
    if (_needShowFinger && _finger) _finger->setActive(true);
}

void ShopLobbyUI::getMoneyForAds() {
    if (_showRewartStart) return;
    _adRequest.start(*this, "moneyinshop", [this] { setRewardMoney(); });
}

void ShopLobbyUI::setRewardMoney() {
    const int old = _money;
    _money += _adsReward;
    if (_moneyAnim) {
        // Switched off first, so that switching it on is a real change even when an earlier reward
        // left the object active.
        _moneyAnim->setActive(false);
        _moneyAnim->setActive(true);
    }
    saveGame();
    checkCostBtn();
    eng::Debug::log("shop: ad paid " + std::to_string(_adsReward) + ", money " + std::to_string(_money));
    // _money is already final and saved at this point; only the label trails behind. The old count
    // is stopped first, or two sequences would write to the same label.
    stopSequence(_countSeq);
    _countSeq = startSequence(countMoney(float(old), _money, true));
}

void ShopLobbyUI::spendMoney(int cost) {
    const int old = _money;
    _money -= cost;
    checkCostBtn();
    stopSequence(_countSeq);
    _countSeq = startSequence(countMoney(float(old), _money, false));
}

void ShopLobbyUI::showMoney() {
    if (_moneyUI) _moneyUI->text = std::to_string(_money);
}

eng::Task ShopLobbyUI::countMoney(float from, int to, bool up) {
    co_await eng::WaitSeconds(kCountWait);
    // From 200 to 500 the step is 10, and 30 frames reach the target. Counting down from 500 to
    // 200 the step is -10, and the max keeps the label from dropping under 200. The closing
    // showMoney writes the exact balance, which removes any rounding error from the float steps.
    const float step = (float(to) - from) / float(kCountFrames);
    float shown = from;
    for (int i = 0; i < kCountFrames; ++i) {
        shown += step;
        shown = up ? std::clamp(shown, 0.0f, float(to)) : std::max(shown, float(to));
        if (_moneyUI) _moneyUI->text = std::to_string(int(shown));
        co_await eng::NextFrame();
    }
    showMoney();
}

eng::Task ShopLobbyUI::bulletPop() {
    co_await eng::WaitSeconds(0.5f);
    if (!_bulletUI) co_return;
    eng::Transform& t = _bulletUI->transform();
    const eng::Vec3 rest = t.localScale();
    t.setLocalScale(rest * 1.5f);
    // The count is read after the wait, so the label shows the total held at this moment.
    _bulletUI->text = "x" + std::to_string(_bulletCount);
    while (t.localScale().x > rest.x + 1e-3f) {
        co_await eng::NextFrame();
        // Each frame closes 4% of the remaining distance: with a resting scale of 1, 1.5 becomes
        // 1.48 and then 1.4608. That approach never quite arrives, so the loop ends within 0.001,
        // after roughly 150 frames, and the exact scale is set afterwards.
        t.setLocalScale(t.localScale() + (rest - t.localScale()) * 0.04f);
    }
    t.setLocalScale(rest);
}

eng::Task ShopLobbyUI::fillStars(float from) {
    eng::Image* bar = UiLookup::image(&gameObject(), "Stars_bar/Mask");
    if (!bar) co_return;
    eng::Ref<eng::Image> ref(bar);
    // Ten stars fill the bar, so 7 stars aim at 0.7. The target is fixed when the sequence starts,
    // which is why a change of stars needs a new run.
    const float target = float(_currStarCops) / 10.0f;
    bar->fillAmount = from;
    for (float t = 0; t < 3.0f && ref; t += eng::Time::deltaTime()) {
        // Moves 1.5% of the remaining gap per frame. At 60 frames a second about 7% of the gap is
        // left after three seconds, and the assignment after the loop closes it. The reference is
        // tested again after each wait because the image may be gone by then.
        ref->fillAmount = glm::mix(ref->fillAmount, target, 0.015f);
        co_await eng::NextFrame();
    }
    if (ref) ref->fillAmount = target;
}

// ---- leaving and settings ----------------------------------------------------------------------

void ShopLobbyUI::goNext() {
    // Leaving is refused while an ad request runs, so its reward can still arrive here. The flag
    // set below also swallows a second press.
    if (_showRewartStart || _adRequest.running()) return;
    _showRewartStart = true;
    if (eng::GameObject* exit = UiLookup::find(&gameObject(), "EXIT_Button")) exit->setActive(false);
    // Raised before sendFinish, which subtracts one again: leaving level 6 stores 7 and reports 6.
    // The save must come before MetaScreen::leave, so that the file already holds the new level
    // when the next screen reads it.
    ++_currLevel;
    sendFinish();
    saveGame();
    eng::Debug::log("shop: left for level " + std::to_string(_currLevel));
    MetaScreen::leave(_currLevel, _saveGame.currConstact);
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->showFeedAd("神秘商店-插屏", 2, "home_mfzs");
}

void ShopLobbyUI::sendStart() {
    StaticFunction::sendLevelStart(_currLevel, eng::SceneManager::activeSceneName(), "shop", _levelCountForAds,
                                   getLoopCount());
}

void ShopLobbyUI::sendFinish() {
    StaticFunction::SendEvent("level_finish",
                              {{"level_number", _currLevel - 1},
                               {"level_name", eng::SceneManager::activeSceneName()},
                               {"level_type", std::string("shop")},
                               {"result", std::string("win")},
                               {"time", int(std::lround(_timerLevelPlay))},
                               {"level_count", _levelCountForAds},
                               {"level_loop", getLoopCount()},
                               {"progress", 100}},
                              true);
}

void ShopLobbyUI::setMusic() {
    _musicEnable = !_musicEnable;
    saveGame();
    eng::AudioListener::setVolume(_musicEnable ? 1.0f : 0.0f);
    if (_musicEnable) playMusic();
}

void ShopLobbyUI::playMusic() {
    if (!backGraundMusic) return;
    // Takes over the listener's volume, so setMusic has to set that first. A source that is
    // already playing is left running and not resumed again.
    backGraundMusic->volume = eng::AudioListener::volume();
    if (!backGraundMusic->isPlaying()) backGraundMusic->unPause();
}

void ShopLobbyUI::setVibro() {
    _vibroEnable = !_vibroEnable;
    saveGame();
}

void ShopLobbyUI::goToGDPR() { eng::Platform::openUrl(MainUI::privacyPolicyUrl); }
