// The chest room as shipped ("level_CHESTS"): keys open chests, each pays
// money from this visit's row or a part of the epic weapon; six parts
// complete and equip the weapon; three more keys for an ad; leaving.
#include "MetaTest.h"
#include "engine/core/Random.h"
#include "game/ui/meta/ChestMoneyPopap.h"
#include "game/ui/meta/ChestOpening.h"
#include "game/ui/meta/ChestRoomController.h"

namespace {

// Plays the chest room through taps on the loaded scene and compares the save file, the texts and
// popups, and the log. A typical test installs a one-row table with useRow(), opens the scene on a
// record from withKeys(), then opens chests with a wait after each. The table has to be in place
// before the scene loads. It is a static that outlives the test, so SetUp keeps the original and
// TearDown puts it back.
class ChestRoom : public test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        old_ = GoogleSheetToJson::chestRoomConfig;
    }
    void TearDown() override {
        GoogleSheetToJson::chestRoomConfig = old_;
        MetaTest::TearDown();
    }
    ChestRoomController* room() const { return ChestRoomController::chestRoomController.get(); }
    // One configuration row for every visit.
    void useRow(int minMoney, int maxMoney, int freePart, int paidPart) {
        // The row stores its numbers as text, as the sheet does, so they are converted here.
        auto table = std::make_shared<ChestRoomConfig>();
        ChestRoomConfigs row;
        row.chestroomId = "1";
        row.minMoney = std::to_string(minMoney);
        row.maxMoney = std::to_string(maxMoney);
        row.freePart = std::to_string(freePart);
        row.paidPart = std::to_string(paidPart);
        table->chestRooms.push_back(row);
        // Swaps in a new table instead of editing the current one, which old_ still points to and
        // TearDown restores.
        GoogleSheetToJson::chestRoomConfig = table;
    }
    // The epic list holds the parts collected for each weapon, and six parts complete one. The
    // balance of 1000 is the base for the sums in the tests.
    static Save withKeys(int keys, std::vector<int32_t> epic = {0, 0, 0, 0, 0}) {
        Save s;
        s.currConstact = 2;
        s.currLevel = 6;
        s.keyCount = keys;
        s.money = 1000;
        s.openEpicWeapon = epic;
        return s;
    }
    static std::string chest(int n) { return "ChestRoom/Canvas_chestroom/CHEST_window/CHESTS/CHEST_" + std::to_string(n); }
    static std::string popup(const std::string& name) { return "ChestRoom/Canvas_popaps/POPAPS/" + name; }
    static std::string moneyText() { return text("ChestRoom/Canvas_chestroom/CHEST_window/MONEY_count/Money_count_Text"); }
    // Opens chests 1..n one after another, each after the last one's prize.
    void openChests(int from, int to) {
        for (int n = from; n <= to; ++n) {
            tap(chest(n));
            // Long enough for the chest's prize to be in the save file, which tests read right
            // after the last chest.
            seconds(0.6f);
        }
    }
    // Reads the stored record afresh on each call. The list is dereferenced unchecked, so the
    // record must contain one, as those from withKeys() do.
    int partsOf(int weapon) { return (*SaveFile::read().openEpicWeapon)[size_t(weapon)]; }

private:
    std::shared_ptr<ChestRoomConfig> old_;
};

struct QuotaCase {
    int freePart;
    int minParts, maxParts;
};

// The number of part-paying chests must equal the quota exactly, whichever chests the seed picks.
// With a quota of 2, two of the three chests pay a part and the remaining one pays money.
TEST_F(ChestRoom, TheFreeQuotaDecidesHowManyOfTheThreeChestsPayParts) {
    for (const QuotaCase& c : {QuotaCase{0, 0, 0}, QuotaCase{1, 1, 1}, QuotaCase{3, 3, 3}, QuotaCase{2, 2, 2}}) {
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << "freePart " << c.freePart << " seed " << seed);
            // Seeded before the scene opens, so draws made while it loads are repeatable too.
            eng::Random::seed(seed);
            useRow(100, 200, c.freePart, 0);
            open("level_CHESTS", withKeys(3));
            openChests(1, 3);
            Save s = SaveFile::read();
            EXPECT_EQ(s.keyCount, 0);
            EXPECT_GE(partsOf(0), c.minParts);
            EXPECT_LE(partsOf(0), c.maxParts);
            const int moneyChests = 3 - partsOf(0);
            EXPECT_GE(s.money, 1000 + 100 * moneyChests);
            // The row's maximum is exclusive, so two money chests pay at most 199 each and stay
            // below 1400. With no money chest the balance is exactly 1000, and the added 1 lets
            // the strict comparison pass.
            EXPECT_LT(s.money, 1000 + 200 * moneyChests + (moneyChests == 0 ? 1 : 0));
        }
    }
}

TEST_F(ChestRoom, MoneyIsDrawnFromTheRowsRangeAndTheCounterEndsAtTheBalance) {
    useRow(100, 200, 0, 0);
    open("level_CHESTS", withKeys(3));
    EXPECT_EQ(moneyText(), "1000");
    tap(chest(2));
    seconds(0.6f);
    EXPECT_TRUE(shown(popup("MONEY_2")));
    const std::string label = text(popup("MONEY_2/MONEY/Text_money"));
    // Drops the character in front of the amount before parsing it.
    const int paid = std::stoi(label.substr(1));
    EXPECT_GE(paid, 100);
    EXPECT_LT(paid, 200);
    // The full prize is in the save file at once, while the counter on screen only catches up as
    // the coins land.
    EXPECT_EQ(SaveFile::read().money, 1000 + paid);
    EXPECT_TRUE(logHas("chest room: chest 2 paid money " + std::to_string(paid)));
    // The coins fly into the counter, which counts up in step and stops at the balance.
    seconds(3);
    EXPECT_EQ(moneyText(), std::to_string(1000 + paid));
}

TEST_F(ChestRoom, APrizeOf150CountsAsTwentyOneSixTimesAndTwentyFour) {
    // With an exclusive maximum, the range 150 to 151 can only yield 150.
    useRow(150, 151, 0, 0);
    open("level_CHESTS", withKeys(3));
    tap(chest(1));
    seconds(0.5f);  // the lid is up and the coins are on their way
    std::vector<int> steps;
    int last = 1000;
    // The listener captures locals by reference, so it has to be removed before the test returns.
    // It also relies on the counter's text being updated before it is called; otherwise the first
    // step would be 0.
    ChestMoneyPopap::onAnimEnd.add(this, [&](int, const std::string&) {
        const int now = std::stoi(moneyText());
        steps.push_back(now - last);
        last = now;
    });
    seconds(3);
    ChestMoneyPopap::onAnimEnd.remove(this);
    // Seven coins share the prize: 150 / 7 is 21 in whole numbers, six of them make 126, and the
    // last brings the remaining 24.
    EXPECT_EQ(steps, (std::vector<int>{21, 21, 21, 21, 21, 21, 24}));
    EXPECT_EQ(moneyText(), "1150");
}

TEST_F(ChestRoom, NoChestOpensWithoutAKeyAndAFourthKeyIsNeverSpent) {
    useRow(100, 200, 0, 0);
    open("level_CHESTS", withKeys(3));
    // Taps faster than the lids open: three chests start, the others stay shut.
    for (int n = 1; n <= 6; ++n) {
        tap(chest(n));
        // Shorter than the wait in openChests(), so the next tap arrives while the previous chest
        // is still busy.
        seconds(0.25f);
    }
    seconds(1);
    int opened = 0;
    for (int n = 1; n <= 6; ++n) opened += find(chest(n))->getComponent<ChestOpening>()->opened();
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(SaveFile::read().keyCount, 0);
    // Calls the controller directly, past the button, so the refusal without a key has to come
    // from the controller itself.
    room()->clickToBox(6);
    seconds(1);
    EXPECT_FALSE(find(chest(6))->getComponent<ChestOpening>()->opened());
    // A chest already opening does not take a second key.
    open("level_CHESTS", withKeys(2));
    tap(chest(1));
    seconds(0.3f);
    tap(chest(1));
    seconds(1);
    EXPECT_EQ(SaveFile::read().keyCount, 1);
}

TEST_F(ChestRoom, TheSixthPartCompletesAndEquipsTheWeaponAndItsPopupFollows) {
    useRow(100, 200, 3, 0);
    open("level_CHESTS", withKeys(3, {6, 5, 0, 0, 0}));
    // The first weapon already has its six parts, so the room works on the next one, index 1,
    // which lacks a single part.
    EXPECT_EQ(room()->CurrWeapon(), 1);
    EXPECT_TRUE(shown("ChestRoom/Canvas_chestroom/CHEST_window/RIFLES/e_2"));
    EXPECT_EQ(text("ChestRoom/Canvas_chestroom/CHEST_window/Text_parts"), "已收集零件 5/6");
    tap(chest(1));
    seconds(0.6f);
    Save s = SaveFile::read();
    EXPECT_EQ((*s.openEpicWeapon)[1], 6);
    // Index 1 in the epic list is weapon 7 in the full weapon list, the same index used for the
    // damage text below.
    EXPECT_EQ(s.currWeapon, 7);
    EXPECT_TRUE(shown(popup("PARTS_1")));
    EXPECT_FALSE(shown(popup("POPAP_weapon")));
    // The part flies for two seconds; the popup opens a second after it lands.
    seconds(2.8f);
    // The save already held the sixth part at 0.6 seconds, but the label changes only once the
    // part has landed.
    EXPECT_EQ(text("ChestRoom/Canvas_chestroom/CHEST_window/Text_parts"), "已收集零件 6/6");
    EXPECT_FALSE(shown(popup("POPAP_weapon")));
    seconds(1.0f);
    EXPECT_TRUE(shown(popup("POPAP_weapon")));
    EXPECT_TRUE(shown(popup("POPAP_weapon/Render_cam_weapon/Container_Y/Container_X/e_2")));
    EXPECT_EQ(text(popup("POPAP_weapon/Icons/Stats/TXT_damage")), GoogleSheetToJson::weaponConfig->weapons[7].damage);
    seconds(0.6f);  // the popup waits for the claim
    EXPECT_TRUE(shown(popup("POPAP_weapon")));
    tap(popup("POPAP_weapon/Claim_Button"));
    seconds(1);
    EXPECT_FALSE(shown(popup("POPAP_weapon")));
    // With the weapon complete the other chests pay money.
    openChests(2, 3);
    // The quota of three is not used up, yet no part goes past six or spills over to the next
    // weapon during this visit.
    EXPECT_EQ((*SaveFile::read().openEpicWeapon)[1], 6);
    EXPECT_EQ((*SaveFile::read().openEpicWeapon)[2], 0);
}

TEST_F(ChestRoom, EveryWeaponAssembledShowsThePlaceholderAndPaysMoney) {
    useRow(100, 200, 3, 3);
    open("level_CHESTS", withKeys(3, {6, 6, 6, 6, 6}));
    EXPECT_TRUE(room()->openAllWeapon);
    EXPECT_TRUE(shown("ChestRoom/Canvas_chestroom/CHEST_window/Zaglushka"));
    EXPECT_FALSE(shown("ChestRoom/Canvas_chestroom/CHEST_window/RIFLES"));
    openChests(1, 3);
    // Both quotas ask for parts, but none are missing, so three chests pay at least 100 each on
    // top of 1000.
    EXPECT_GE(SaveFile::read().money, 1300);
}

// The free quota of 0 and the paid quota of 3 keep the two halves of the visit apart: chests 1 to
// 3 give no part, and chests 4 to 6 give one each.
TEST_F(ChestRoom, ThreeKeysForAnAdOpenTheOtherChestsWithThePaidQuota) {
    useRow(100, 200, 0, 3);
    open("level_CHESTS", withKeys(3));
    openChests(1, 3);
    seconds(1.5f);
    ASSERT_TRUE(shown("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/AD_keys_Button"));
    ASSERT_TRUE(shown("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/Next_Button"));
    EXPECT_EQ(partsOf(0), 0);
    tap("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/AD_keys_Button");  // developer build: at once
    frames(2);
    EXPECT_EQ(SaveFile::read().keyCount, 3);
    EXPECT_FALSE(shown("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/Next_Button"));
    openChests(4, 6);
    seconds(3);
    EXPECT_EQ(partsOf(0), 3);
    EXPECT_EQ(SaveFile::read().keyCount, 0);
    // Only "next" comes back: one ad per visit.
    seconds(1);
    EXPECT_TRUE(shown("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/Next_Button"));
    EXPECT_FALSE(shown("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/AD_keys_Button"));
}

TEST_F(ChestRoom, LeavingSpendsTheKeysMovesToTheNextRowAndGoesToTheLevel) {
    useRow(100, 200, 0, 0);
    Save s = withKeys(3);  // level 6 of the campaign is the first perk shop
    s.chestRoomId = 2;
    open("level_CHESTS", s);
    openChests(1, 3);
    seconds(1.5f);
    tap("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/Next_Button");
    // A second request to leave, right after the tap, must not advance the row again: it goes from
    // 2 to 3, not 4.
    room()->goNext();
    Save stored = SaveFile::read();
    EXPECT_EQ(stored.keyCount, 0);
    EXPECT_EQ(stored.chestRoomId, 3);
    EXPECT_EQ(nextScene(), "level_shop_1");
}

TEST_F(ChestRoom, ARecordWithoutARowStartsAtTheFirst) {
    Save s = withKeys(0);
    s.chestRoomId = 0;
    open("level_CHESTS", s);
    EXPECT_EQ(SaveFile::read().chestRoomId, 1);
    // The stored row number counts from 1, while the controller's own index counts from 0.
    EXPECT_EQ(room()->_chestRoomId, 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(shown("ChestRoom/Canvas_chestroom/CHEST_window/BUTTONS/Keys/Key_" + std::to_string(k)));
}

}  // namespace
