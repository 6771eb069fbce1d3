// The perk shop as shipped ("level_shop_N"): what the three cards offer for
// the hero's state and the place in the contract list, buying with and
// without money, the ad money, and leaving as a counted level.
#include <csignal>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include "MetaTest.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/MaxAds.h"
#include "engine/ui/Image.h"
#include "game/ui/meta/MetaScreen.h"
#include "game/ui/meta/ShopLobbyUI.h"

namespace {

using Kind = ShopLobbyUI::SellKind;
using Names = std::set<std::string>;

// Tests open the shop with a prepared record, then compare three views of the result: the live
// controller, the objects on the canvas and the record read back from the file.
class PerkShop : public test::MetaTest {
protected:
    // Looks the shop up anew on each call, because a test that opens the shop several times would
    // otherwise hold a pointer to an earlier one.
    ShopLobbyUI* shop() const { return ShopLobbyUI::shopLobby.get(); }
    // The shop of the catalogue entry for this contract and level.
    void openShop(const Save& s, const std::string& scene = "level_shop_1") {
        open(scene, s);
        // ASSERT_TRUE returns without a value, so this helper has to stay a void function.
        ASSERT_TRUE(shop());
    }
    // Cards count from 1: slot(3, "Card") gives "Canvas_shop/Slot_main_3/Card".
    static std::string slot(int n, const std::string& rest) { return "Canvas_shop/Slot_main_" + std::to_string(n) + "/" + rest; }
    // The card images shown in the last frame of a card's reel.
    static std::string shownImage(int n) {
        // A missing frame yields a text that equals no offer, so the comparison in the test fails
        // with a readable message instead of a null access.
        eng::GameObject* frame = find(slot(n, "Card/Mask/Perks/Frame_4"));
        if (!frame) return "<no reel>";
        std::string shown;
        // Names of all active children except the background "fon" are joined. Two images left on
        // would read like "reloadoneAmmo" and match no offer, so an equal name also proves that a
        // single image is on.
        for (eng::Transform* t : frame->transform().children())
            if (t->gameObject().activeSelf() && t->gameObject().name() != "fon") shown += t->gameObject().name();
        return shown;
    }
    // A stored record whose current place is `contract`, `level`.
    static Save at(int contract, int level) {
        // The level counts through all contracts, not within one: the second place of contract 3
        // is level 13. Every other field keeps the default of Save, which the expected offers rely
        // on.
        Save s;
        s.currConstact = contract;
        s.currLevel = level;
        return s;
    }
};

// One row of the offer table. The cards are drawn at random, so each holds the set of names
// allowed for that record; kind is the way card 3 is sold.
struct OfferCase {
    const char* what;
    Save record;
    Names card1, card2, card3;
    Kind kind;
};

// Works on its own copy and returns it, so a record can be adjusted in the middle of an
// initializer list.
Save with(Save s, const std::function<void(Save&)>& change) {
    change(s);
    return s;
}

TEST_F(PerkShop, CardsFollowHealthArmourWantedLevelPerksAndContractPlace) {
    // Used in rows that are about card 3: there, cards 1 and 2 need only hold something from their
    // own pool.
    const Names anyFirst{"smallAidKit", "smallArmor", "oneAmmo", "reload"};
    const Names anySecond{"bigAidKit", "bigArmor", "bigAmnesty", "smallAmnesty", "secondLife", "moreMoney"};
    const Names bothBullets{"explosivBullet", "electroBullet"};
    // The inner lambda captures v by value, since it runs after the call to hp has returned.
    auto hp = [](int v) { return [v](Save& s) { s.currHPHero = v; }; };
    // Rows come close to the thresholds from both sides. Health 79 leaves the small aid kit as the
    // sole choice of card 1, health 80 removes it from the set; armour of exactly 75 removes
    // armour from cards 1 and 2.
    const std::vector<OfferCase> cases = {
        {"health 79 of 100 wants the small aid kit", with(at(1, 2), hp(79)), {"smallAidKit"}, {"bigArmor", "secondLife", "moreMoney"},
         {"oneAmmo", "reload"}, Kind::money},
        {"health 80 of 100 does not", with(at(1, 2), hp(80)), {"smallArmor", "oneAmmo", "reload"},
         {"bigArmor", "secondLife", "moreMoney"}, {"oneAmmo", "reload"}, Kind::money},
        {"armour exactly 75 leaves ammunition and reload",
         with(at(1, 3), [](Save& s) { s.currDefenceHero = 75; }), {"oneAmmo", "reload"}, {"secondLife", "moreMoney"},
         {"oneAmmo", "reload"}, Kind::money},
        {"health 59 of 100 wants the big aid kit", with(at(1, 2), hp(59)), {"smallAidKit"}, {"bigAidKit"},
         {"oneAmmo", "reload"}, Kind::money},
        {"wanted level 8 offers both amnesties",
         with(at(1, 2), [](Save& s) { s.currStarCops = 8; s.currDefenceHero = 60; s.secondLifePerk = true; s.moreMoneyPerk = 1.2f; }),
         {"smallArmor", "oneAmmo", "reload"}, {"bigAmnesty", "smallAmnesty"}, {"oneAmmo", "reload"}, Kind::money},
        {"nothing wanted by card 2 tops the armour up",
         with(at(1, 2), [](Save& s) { s.currDefenceHero = 60; s.currStarCops = 1; s.secondLifePerk = true; s.moreMoneyPerk = 1.2f; }),
         {"smallArmor", "oneAmmo", "reload"}, {"bigArmor"}, {"oneAmmo", "reload"}, Kind::money},
        {"the first shop gives the explosive bullet", at(2, 6), anyFirst, anySecond, {"explosivBullet"}, Kind::free},
        {"contract 2, sixth place sells buckshot", at(2, 10), anyFirst, anySecond, {"buckShot"}, Kind::money},
        {"contract 3, second place: explosive bullet for an ad", at(3, 13), anyFirst, anySecond, {"explosivBullet"}, Kind::ad},
        {"second visit there: a bullet perk not yet held",
         with(at(3, 13), [](Save& s) { s.lvl_13_ready = true; s.explosivBulletPerk = true; }), anyFirst, anySecond,
         {"electroBullet"}, Kind::ad},
        {"contract 4, second place: explosive bullet for an ad", at(4, 23), anyFirst, anySecond, {"explosivBullet"}, Kind::ad},
        {"contract 5, second place: from the bullet list", at(5, 33), anyFirst, anySecond, bothBullets, Kind::ad},
        {"contract 3, eighth place: both bullets for money", at(3, 19), anyFirst, anySecond, bothBullets, Kind::money},
        {"double shot held: three bullets",
         with(at(3, 19), [](Save& s) { s.explosivBulletPerk = true; s.twizeShotPerk = true; }), anyFirst, anySecond,
         {"threeAmmo"}, Kind::money},
        {"one bullet perk held: double shot or buckshot",
         with(at(3, 19), [](Save& s) { s.electroBulletPerk = true; }), anyFirst, anySecond, {"twizeShot", "buckShot"},
         Kind::money},
        {"the loop replays contract 3: its second place", at(9, 73), anyFirst, anySecond, {"explosivBullet"}, Kind::ad},
    };
    for (const OfferCase& c : cases) {
        // Names the row in any failure below, as all rows run in one test.
        SCOPED_TRACE(c.what);
        openShop(c.record);
        EXPECT_TRUE(c.card1.count(shop()->offer(1))) << shop()->offer(1);
        EXPECT_TRUE(c.card2.count(shop()->offer(2))) << shop()->offer(2);
        EXPECT_TRUE(c.card3.count(shop()->offer(3))) << shop()->offer(3);
        // In contract 1 cards 1 and 3 both draw from oneAmmo and reload, so they must not show the
        // same item. Elsewhere the comparison is with "-", which is no item's name, and the check
        // has no effect.
        EXPECT_NE(shop()->offer(3), c.record.currConstact == 1 ? shop()->offer(1) : std::string("-"));
        EXPECT_EQ(shop()->threeSlotKind(), c.kind);
        // Ties the drawn offer to the picture the player sees; a reel stopping on another item
        // would fail here.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(shownImage(n), shop()->offer(n)) << "card " << n;
        // Card 3 shows exactly the button it is sold through.
        EXPECT_EQ(shown(slot(3, "Buttons/Slot_money_Button")), c.kind == Kind::money);
        EXPECT_EQ(shown(slot(3, "Buttons/Slot_AD_Button")), c.kind == Kind::ad);
        EXPECT_EQ(shown(slot(3, "Buttons/Slot_free_Button")), c.kind == Kind::free);
    }
}

TEST_F(PerkShop, TheOneTimeOfferIsRememberedInTheRecord) {
    openShop(at(3, 13));
    EXPECT_EQ(shop()->offer(3), "explosivBullet");
    // Nothing has been tapped: opening the shop is enough to store the flag. The "second visit
    // there" row above starts from a record with this flag set.
    EXPECT_TRUE(SaveFile::read().lvl_13_ready);
}

TEST_F(PerkShop, PricesComeFromTheTableAndShowOnTheCards) {
    Save s = at(1, 2);
    s.currHPHero = 50;  // card 1: small aid kit, card 2: big aid kit
    // 200 lies between the two prices, 150 and 300, so one record shows both a card that can be
    // paid and one that cannot.
    s.money = 200;
    openShop(s);
    EXPECT_EQ(text(slot(1, "Buttons/Slot_money_Button/Text")), "150");
    EXPECT_EQ(text(slot(2, "Buttons/Slot_money_Button/Text")), "300");
    EXPECT_TRUE(interactable(slot(1, "Buttons/Slot_money_Button")));
    EXPECT_FALSE(interactable(slot(2, "Buttons/Slot_money_Button")));
    // The overlay is the opposite of interactable: it covers the button that the money does not
    // reach.
    EXPECT_FALSE(shown(slot(1, "Buttons/Slot_money_Button/Overlay")));
    EXPECT_TRUE(shown(slot(2, "Buttons/Slot_money_Button/Overlay")));
    EXPECT_EQ(text("Canvas_shop/MONEY_count/Money_count_Text"), "200");
}

TEST_F(PerkShop, BuyingPaysAndGivesTheItemInOneRecordAndCountsTheMoneyDown) {
    Save s = at(1, 2);
    s.currHPHero = 50;
    // The sums for the whole test: 400 - 150 = 250 with health 50 + 25 = 75, then 250 - 150 = 100
    // with health 100. The third tap finds 100, less than the price, and changes nothing.
    s.money = 400;
    openShop(s);
    tap(slot(1, "Buttons/Slot_money_Button"));
    // Read before any time passes: the record has the new balance at once, while the counter on
    // screen needs the wait below to get there.
    Save stored = SaveFile::read();
    EXPECT_EQ(stored.money, 250);
    EXPECT_EQ(stored.currHPHero, 75);
    seconds(1.5f);
    EXPECT_EQ(text("Canvas_shop/MONEY_count/Money_count_Text"), "250");
    EXPECT_TRUE(logHas("shop: bought smallAidKit for 150, money 250"));
    // Card 2 (300) is now out of reach: the tap is refused and nothing goes negative.
    EXPECT_FALSE(interactable(slot(2, "Buttons/Slot_money_Button")));
    tap(slot(2, "Buttons/Slot_money_Button"));
    // Bypasses the button, so the purchase itself has to check the balance and not rely on the
    // button being disabled.
    shop()->buySecondSlotMoney();  // even called directly
    stored = SaveFile::read();
    EXPECT_EQ(stored.money, 250);
    EXPECT_EQ(stored.currHPHero, 75);
    // The same card again while money lasts; health stops at the maximum.
    tap(slot(1, "Buttons/Slot_money_Button"));
    stored = SaveFile::read();
    EXPECT_EQ(stored.money, 100);
    EXPECT_EQ(stored.currHPHero, 100);
    tap(slot(1, "Buttons/Slot_money_Button"));
    EXPECT_EQ(SaveFile::read().money, 100);
}

TEST_F(PerkShop, AmnestyLowersTheWantedLevelWithinZeroToTen) {
    // The rows are changed in a copy, and the shipped table is kept in old and put back at the
    // end, because the config is static and shared with other tests.
    auto table = std::make_shared<PercConfig>(*GoogleSheetToJson::percConfig);
    auto old = GoogleSheetToJson::percConfig;
    struct Case {
        int value, stars, expected;
    };
    // The value counts double: 10 - 2 * 3 = 4, and 3 - 2 * 1 = 1. With value 6 the result would be
    // -2, which is held at 0.
    for (const Case& c : {Case{3, 10, 4}, Case{6, 10, 0}, Case{1, 3, 1}}) {
        SCOPED_TRACE(c.value);
        // Either amnesty may be drawn, so both rows get the same value and the expected result
        // does not depend on the draw.
        for (PercConfigs& row : table->percs)
            if (row.percName == "bigAmnesty" || row.percName == "smallAmnesty") row.value = std::to_string(c.value);
        GoogleSheetToJson::percConfig = table;
        Save s = at(1, 2);
        s.currStarCops = c.stars;
        // Armour 60 and the two perks already held keep the other offers off card 2, as in the
        // amnesty row of the offer table, so the draw is between the two amnesties.
        s.currDefenceHero = 60;
        s.secondLifePerk = true;
        s.moreMoneyPerk = 1.2f;
        s.money = 1000;
        openShop(s);
        ASSERT_TRUE(shop()->offer(2) == "bigAmnesty" || shop()->offer(2) == "smallAmnesty") << shop()->offer(2);
        tap(slot(2, "Buttons/Slot_money_Button"));
        EXPECT_EQ(SaveFile::read().currStarCops, c.expected);
        // The bar moves to its new place over time; it is read after it has settled. Its fill is
        // the wanted level out of 10, so level 4 gives 0.4.
        seconds(3.2f);
        auto* bar = find("Canvas_shop/Stars_bar/Mask")->getComponent<eng::Image>();
        EXPECT_FLOAT_EQ(bar->fillAmount, float(c.expected) / 10.0f);
    }
    GoogleSheetToJson::percConfig = old;
}

TEST_F(PerkShop, ReloadOfFifteenRaisesTheSpeedFromOneToOnePointFifteen) {
    // Card 3 of the first contract is ammunition or reload: find a draw that offers reload.
    Save s = at(1, 2);
    // Health 50 makes card 1 the small aid kit, so it cannot take reload and keep it from card 3.
    s.currHPHero = 50;
    s.money = 1000;
    // Each seed gives another draw. The loop stops at the first one with reload and leaves that
    // shop open; the assertion after it catches the case where no seed produced it.
    for (uint64_t seed = 1; seed < 40; ++seed) {
        eng::Random::seed(seed);
        openShop(s);
        if (shop()->offer(3) == "reload") break;
    }
    ASSERT_EQ(shop()->offer(3), "reload");
    tap(slot(3, "Buttons/Slot_money_Button"));
    // The table's 15 is a percentage added to the speed: 1 + 15 / 100 = 1.15. The balance below
    // shows a price of 200.
    EXPECT_NEAR(SaveFile::read().reloadSpeed, 1.15f, 1e-5f);
    EXPECT_EQ(SaveFile::read().money, 800);
}

TEST_F(PerkShop, TheFreeBulletComesWithTheFingerAndCostsNothing) {
    Save s = at(2, 6);
    // A balance above zero, so that a wrong charge would be visible.
    s.money = 70;
    openShop(s);
    seconds(1);  // the card's intro points the finger at it
    EXPECT_TRUE(shown("Canvas_shop/Finger"));
    tap(slot(3, "Buttons/Slot_free_Button"));
    Save stored = SaveFile::read();
    EXPECT_TRUE(stored.explosivBulletPerk);
    EXPECT_EQ(stored.money, 70);
    EXPECT_FALSE(shown("Canvas_shop/Finger"));
}

TEST_F(PerkShop, TheAdCardGrantsItsPerkWithoutCharging) {
    Save s = at(3, 13);
    s.money = 30;
    openShop(s);
    tap(slot(3, "Buttons/Slot_AD_Button"));  // developer build: the ad completes at once
    EXPECT_TRUE(SaveFile::read().explosivBulletPerk);
    EXPECT_EQ(SaveFile::read().money, 30);
}

TEST_F(PerkShop, ACancelledAdGrantsNothingAndTheButtonWorksAgain) {
    eng::Platform::setDebugBuild(false);  // a real ad: the facade answers later
    // The ad service has to exist before the shop opens and must outlive the scene change, hence
    // dontDestroyOnLoad.
    eng::GameObject* ads = eng::createObject("Ads");
    ads->addComponent<MaxAds>();
    eng::dontDestroyOnLoad(ads);
    Save s = at(3, 13);
    s.money = 30;
    openShop(s);
    tap(slot(3, "Buttons/Slot_AD_Button"));
    // The test plays the ad's part: it raises the cancel event by hand, and later the complete
    // event. The second tap only works if the cancel has released the button.
    MaxAds::maxAds->onRewardCancelEvent.raise();
    frames(2);
    EXPECT_FALSE(SaveFile::read().explosivBulletPerk);
    tap(slot(3, "Buttons/Slot_AD_Button"));
    MaxAds::maxAds->onRewardCompliteEvent.raise();
    frames(2);
    EXPECT_TRUE(SaveFile::read().explosivBulletPerk);
    EXPECT_EQ(SaveFile::read().money, 30);
    // The build flag is static, so later tests would otherwise run without the instant ad.
    eng::Platform::setDebugBuild(true);
}

TEST_F(PerkShop, TheAdButtonPaysTheTablesAmountAndTheCounterCountsUp) {
    Save s = at(1, 2);
    s.money = 10;
    openShop(s);
    // The expected amount comes from the same table the shop uses, entry 0 for contract 1. The
    // check for more than zero keeps the test from passing with nothing paid.
    const int reward = MetaScreen::wholeNumber(GoogleSheetToJson::gameConfig->contracts[0].rewardBtn);
    ASSERT_GT(reward, 0);
    // "+300_Button" is just the object's fixed name; the label carries the amount from the table.
    EXPECT_EQ(text("Canvas_shop/+300_Button/Text"), "+" + std::to_string(reward));
    tap("Canvas_shop/+300_Button");
    EXPECT_EQ(SaveFile::read().money, 10 + reward);
    seconds(0.5f);
    EXPECT_EQ(text("Canvas_shop/MONEY_count/Money_count_Text"), "10");  // the count waits 0.7 s
    seconds(1.0f);
    EXPECT_EQ(text("Canvas_shop/MONEY_count/Money_count_Text"), std::to_string(10 + reward));
}

TEST_F(PerkShop, LeavingTwiceCountsOneLevelAndLoadsTheNextSceneOnce) {
    Save s = at(2, 6);  // the shop -1 is global level 6
    s.keyCount = 3;     // three keys: the fader goes to the chest room first
    openShop(s, "level_shop_1");
    // Read after opening, because opening the shop already raises this counter; leaving must not
    // raise it again.
    const int countBefore = SaveFile::read().levelCountForAds;
    tap("Canvas_shop/EXIT_Button");
    EXPECT_FALSE(shown("Canvas_shop/EXIT_Button"));
    // Stands for a second exit after the button has gone. The level must become 7, not 8.
    shop()->goNext();
    Save stored = SaveFile::read();
    EXPECT_EQ(stored.currLevel, 7);
    EXPECT_EQ(stored.levelCountForAds, countBefore);
    EXPECT_EQ(nextScene(), "level_CHESTS");
    // Watches 120 more frames; an empty name means that no second scene was requested.
    EXPECT_EQ(nextScene(120), "");
}

TEST_F(PerkShop, StartCountsTheShopAsALevelSession) {
    Save s = at(1, 2);
    s.levelCountForAds = 4;
    openShop(s);
    EXPECT_EQ(SaveFile::read().levelCountForAds, 5);
}

// A purchase and its payment reach the file together: a program killed at
// any moment while buying leaves a readable record with both or neither.
TEST_F(PerkShop, KilledWhileBuyingTheRecordHasBothOrNeither) {
    Save s = at(1, 2);
    s.currHPHero = 100;
    // Full health and armour 75 rule out kits and armour. The ammunition is needed because its
    // stored count tells how many purchases went through.
    s.currDefenceHero = 75;  // card 1: ammunition or reload
    // Enough money that the child does not run out before it is killed.
    s.money = 1000000;
    for (uint64_t seed = 1; seed < 40; ++seed) {
        eng::Random::seed(seed);
        openShop(s);
        if (shop()->offer(1) == "oneAmmo") break;
    }
    ASSERT_EQ(shop()->offer(1), "oneAmmo");
    const int price = shop()->price(1);
    ASSERT_GT(price, 0);
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(SaveFile::write(s));
        // The fork copies the process with the shop open. Memory is separate from here on, so the
        // parent sees the child's purchases only through the file.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child goes on with the open shop and buys until it is killed.
        if (child == 0)
            for (;;) shop()->buyFirstSlotMoney();
        // Waits at most 1000 * 10 ms, about 10 seconds, for the first purchase to reach the file,
        // so that the kill falls while buying is under way.
        for (int wait = 0; wait < 1000 && SaveFile::read().bulletCountNew == 0; ++wait) usleep(10000);
        ASSERT_GT(SaveFile::read().bulletCountNew, 0) << "the child bought nothing";
        // The delays are 5, 12, 19 and 26 ms, so the runs stop the child at different moments.
        usleep(useconds_t(5000 + run * 7000));
        kill(child, SIGKILL);
        int status = 0;
        // Collects the child, so it is certain that nobody writes the file any more when it is
        // read.
        waitpid(child, &status, 0);
        Save stored = SaveFile::read();
        EXPECT_FALSE(logHas("damaged"));
        // Money gone must equal price times bullets: after three purchases the balance is 1000000
        // - 3 * price. A payment without its bullet, or the reverse, breaks the equality.
        EXPECT_EQ(int64_t(s.money) - stored.money, int64_t(price) * stored.bulletCountNew)
            << "money " << stored.money << ", bullets " << stored.bulletCountNew;
    }
}

}  // namespace
