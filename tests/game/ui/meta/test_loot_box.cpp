// The loot-box screen as shipped ("level_LOOTBOX"): three boxes, the first
// free and the others for an ad (at once in a developer build), each paying
// its money and tokens with one chance at the row's hero, or at the token
// super prize once every hero is won.
#include "MetaTest.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TwistObject.h"
#include "game/ui/meta/LootBoxController.h"

namespace {

// Plays the loot-box screen through its buttons and checks the stored record, the counters, the
// hero popup and the scene that follows. Tests install a five-row table with useRows(), load the
// scene on a record from afterBoss(), then open boxes and wait out their animation. The table must
// be set before loading, and because it is a shared static, TearDown restores the original. The
// chance given to useRows() steers the outcome: "-1" where no best prize may come, "99" where the
// first box has to win.
class LootBox : public test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        old_ = GoogleSheetToJson::lootBoxConfig;
    }
    void TearDown() override {
        GoogleSheetToJson::lootBoxConfig = old_;
        MetaTest::TearDown();
    }
    // Five rows (heroes H_2 to H_6); box n pays 100n money and 5n tokens, super prize 30n.
    void useRows(const std::string& chance) {
        auto table = std::make_shared<LootBoxConfigs>();
        // Row r offers hero H_(r+1). H_1 has no row because it is the hero a new record already
        // uses.
        for (int r = 1; r <= 5; ++r) {
            LootBoxConfigRow row;
            row.lootBoxId = std::to_string(r);
            row.heroID = "H_" + std::to_string(r + 1);
            row.openChance_1 = row.openChance_2 = row.openChance_3 = chance;
            row.money_1 = "100", row.money_2 = "200", row.money_3 = "300";
            row.token_1 = "5", row.token_2 = "10", row.token_3 = "15";
            row.superPrizeToken_1 = "30", row.superPrizeToken_2 = "60", row.superPrizeToken_3 = "90";
            table->lootBoxRows.push_back(row);
        }
        GoogleSheetToJson::lootBoxConfig = table;
    }
    // The hero list has one slot per row, empty until that row's hero is won, and the row number
    // counts from 1. The balances of 1000 money and 20 tokens are the base for the sums below.
    static Save afterBoss(std::vector<std::string> heroes = {"", "", "", "", ""}, int row = 1) {
        Save s;
        s.currConstact = 2;
        s.currLevel = 6;
        s.money = 1000;
        s.token = 20;
        s.lootBoxLoadNextStage = true;
        s.lootBoxRoomId = row;
        s.lootBoxHeroOpen = heroes;
        return s;
    }
    LootBoxController* box() const { return LootBoxController::lootBoxController.get(); }
    static std::string btn(const std::string& name) { return "LootBox/Canvas_prizes/CHEST_window/BUTTONS/Btns/" + name; }
    static std::string money() { return text("LootBox/Canvas_prizes/CHEST_window/MONEY_count/Money_count_Text"); }
    static std::string tokens() { return text("LootBox/Canvas_prizes/CHEST_window/TOKEN_count/Token_count_Text"); }
    static bool heroShown(const std::string& id) {
        return shown("LootBox/Canvas_prizes/CHEST_window/Best_Prize/Icon/Mask/" + id);
    }
    // The box's animation from the open tap to the next box.
    void openAndWait(const std::string& button) {
        tap(btn(button));
        // Covers the whole opening, so the stored record, the counters and the next button can be
        // checked straight after.
        seconds(4.5f);
    }

private:
    std::shared_ptr<LootBoxConfigs> old_;
};

TEST_F(LootBox, EachBoxPaysItsMoneyAndTokensAndTheCountersEndThere) {
    useRows("-1");  // no best prize
    open("level_LOOTBOX", afterBoss());
    EXPECT_TRUE(heroShown("H_2"));
    EXPECT_EQ(text("LootBox/Canvas_prizes/CHEST_window/Best_Prize/Text_Percent"), "-1%");
    EXPECT_EQ(money(), "1000");
    struct Step {
        const char* button;
        int money, tokens;
    };
    // The expected values add up from box to box: money 1000 + 100 + 200 + 300 = 1600, tokens 20 +
    // 5 + 10 + 15 = 50.
    for (const Step& s : {Step{"Open_Button", 1100, 25}, Step{"AD_Open_Button", 1300, 35}, Step{"AD_Open_Button", 1600, 50}}) {
        SCOPED_TRACE(s.button);
        openAndWait(s.button);
        const Save stored = SaveFile::read();
        EXPECT_EQ(stored.money, s.money);
        EXPECT_EQ(stored.token, s.tokens);
        // The first box already clears this flag, and it stays cleared for the others.
        EXPECT_FALSE(stored.lootBoxLoadNextStage);
        // After the third box the screen may already be gone, so its counters are not read.
        if (s.money < 1600) {
            EXPECT_EQ(money(), std::to_string(s.money));
            EXPECT_EQ(tokens(), std::to_string(s.tokens));
        }
    }
    // The third box leads straight on.
    const std::string next = loads.size() > 1 ? loads.back() : nextScene();
    EXPECT_EQ(next, "level_shop_1");
    EXPECT_EQ(SaveFile::read().lootBoxRoomId, 2);
}

TEST_F(LootBox, TheSecondBoxWaitsForTheAdAndTheDeclineComesLater) {
    useRows("-1");
    open("level_LOOTBOX", afterBoss());
    EXPECT_TRUE(shown(btn("Open_Button")));
    EXPECT_FALSE(shown(btn("AD_Open_Button")));
    openAndWait("Open_Button");
    EXPECT_FALSE(shown(btn("Open_Button")));
    EXPECT_TRUE(shown(btn("AD_Open_Button")));
    // The decline button is still hidden when the second box is offered and appears within the
    // next three seconds.
    EXPECT_FALSE(shown(btn("Nothanks_Button")));
    EXPECT_TRUE(shown("LootBox/Canvas_prizes/CHEST_window/Best_Prize/Arrow"));
    seconds(3);
    ASSERT_TRUE(shown(btn("Nothanks_Button")));
    tap(btn("Nothanks_Button"));
    EXPECT_EQ(nextScene(), "level_shop_1");
    EXPECT_EQ(SaveFile::read().lootBoxRoomId, 2);
    // Declining keeps what the first box paid and still moves the visit on to the next row.
    EXPECT_EQ(SaveFile::read().money, 1100);
}

TEST_F(LootBox, MoneyOfOneHundredCountsAsFourteenSixTimesAndSixteen) {
    useRows("-1");
    open("level_LOOTBOX", afterBoss());
    std::vector<int> steps;
    int last = 1000;
    // The handler uses locals of this test, so it is removed again before the result is checked.
    LootBoxController::onAnimMoneyEnd.add(this, [&](int, const std::string&) {
        const int now = std::stoi(money());
        steps.push_back(now - last);
        last = now;
    });
    openAndWait("Open_Button");
    LootBoxController::onAnimMoneyEnd.remove(this);
    // Seven steps share the 100: 100 / 7 is 14 in whole numbers, six of them make 84, and the last
    // adds the remaining 16.
    EXPECT_EQ(steps, (std::vector<int>{14, 14, 14, 14, 14, 14, 16}));
}

TEST_F(LootBox, TheRowsHeroIsWonOnceJoinsTheLobbyAndBecomesTheHeroInUse) {
    useRows("99");
    open("level_LOOTBOX", afterBoss());
    tap(btn("Open_Button"));
    // Long enough for the popup to open, but short of the full animation that openAndWait() waits
    // for.
    seconds(2.2f);
    ASSERT_TRUE(shown("LootBox/Canvas_popaps/POPAP_characters"));
    EXPECT_TRUE(shown("LootBox/Canvas_popaps/POPAP_characters/Container_Y/Container_X/H_2_1"));
    EXPECT_FALSE(shown("LootBox/Canvas_popaps/POPAP_characters/Container_Y/Container_X/H_3_1"));
    // H_2's levels bring armour, health, explosive bullets, reload... in that order.
    EXPECT_TRUE(shown("LootBox/Canvas_popaps/POPAP_characters/Icons/Perks/Slot_perks_1/Close/prk_armor_s"));
    EXPECT_TRUE(shown("LootBox/Canvas_popaps/POPAP_characters/Icons/Perks/Slot_perks_2/Close/prk_health"));
    Save stored = SaveFile::read();
    // Row 1 fills slot 0. The hero is stored and put to use before the claim button is pressed.
    EXPECT_EQ((*stored.lootBoxHeroOpen)[0], "H_2");
    EXPECT_EQ(*stored.currHeroId, "H_2");
    EXPECT_EQ(*stored.newHeroAttempt, "H_2");
    // The screen waits for the claim.
    seconds(2);
    // Two seconds later the popup is still up and the open button still hidden, so time alone does
    // not move the screen on.
    EXPECT_TRUE(shown(btn("Open_Button")) == false && shown("LootBox/Canvas_popaps/POPAP_characters"));
    tap("LootBox/Canvas_popaps/POPAP_characters/CLAIM_Button");
    seconds(3);
    EXPECT_FALSE(shown("LootBox/Canvas_popaps/POPAP_characters"));
    EXPECT_TRUE(shown(btn("AD_Open_Button")));
    // The other boxes of the visit cannot win again.
    openAndWait("AD_Open_Button");
    openAndWait("AD_Open_Button");
    int wins = 0;
    // Each matching log line adds 1. The chance is still 99 for the later boxes, so a second win
    // would very likely show up here.
    for (const std::string& line : eng::Debug::lines()) wins += line.find("loot box: won hero") != std::string::npos;
    EXPECT_EQ(wins, 1);
    // The box that won the hero paid its money as well: 1000 + 100 + 200 + 300.
    EXPECT_EQ(SaveFile::read().money, 1600);
}

// A finger on the popup turns the won hero with it and rests the stand's own
// spinner; lifting it lets the spinner go on. The claim button above the drag
// area still takes its tap.
TEST_F(LootBox, DraggingOnTheWonHeroTurnsItAndRestsTheSpinner) {
    useRows("99");
    open("level_LOOTBOX", afterBoss());
    tap(btn("Open_Button"));
    seconds(2.2f);
    ASSERT_TRUE(shown("LootBox/Canvas_popaps/POPAP_characters"));
    eng::GameObject* stand = find("LootBox/Canvas_popaps/POPAP_characters/Container_Y");
    ASSERT_TRUE(stand);
    auto* spinner = stand->getComponent<TwistObject>();
    ASSERT_TRUE(spinner && spinner->enabled());
    auto* area = dynamic_cast<eng::RectTransform*>(&find("LootBox/Canvas_popaps/POPAP_characters/Twist_area")->transform());
    ASSERT_TRUE(area);
    const eng::Vec2 at = area->screenRect().center();
    eng::Input::pressTouch(0, at);
    // The press has to be seen in a frame of its own, because the drag is measured from the pose
    // set there.
    frames(1);
    EXPECT_FALSE(spinner->enabled());
    // Identity on the press, then -0.5 degrees per unit of the 1080-wide screen.
    const float dx = 100;
    eng::Input::moveTouch(0, at + eng::Vec2(dx, 0));
    frames(1);
    // At a width of 1280, 100 pixels become 84.375 units, which gives about -42.2 degrees around
    // y.
    const float expected = -0.5f * dx * 1080.0f / float(eng::Screen::width());
    const eng::Quat want = eng::math::angleAxis(expected, {0, 1, 0});
    const eng::Quat got = stand->transform().localRotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-4f) << "turned " << eng::math::eulerAngles(got).y;
    eng::Input::releaseTouch(0);
    frames(1);
    EXPECT_TRUE(spinner->enabled());
    const eng::Quat before = stand->transform().localRotation();
    frames(1);
    // The dot product is the cosine of half the angle between the two poses, so staying under
    // 0.99999 takes a turn of more than about half a degree in a single frame.
    EXPECT_LT(std::abs(glm::dot(before, stand->transform().localRotation())), 0.99999f) << "the spinner turns it again";
    seconds(2);
    tap("LootBox/Canvas_popaps/POPAP_characters/CLAIM_Button");
    seconds(3);
    EXPECT_FALSE(shown("LootBox/Canvas_popaps/POPAP_characters"));
}

// Describes the owned heroes and stored row before a visit, and the hero and row expected once the
// scene is open.
struct RowCase {
    const char* what;
    std::vector<std::string> heroes;
    int row;
    const char* offered;
    int rowAfter;  // lootBoxRoomId once the row is chosen
};

// The search starts at the stored row, skips rows whose hero is owned and wraps from row 5 to row
// 1. With the first three heroes owned it goes from row 1 to row 4, which offers H_5.
TEST_F(LootBox, AVisitOffersTheNextHeroNotYetOwned) {
    useRows("-1");
    for (const RowCase& c : {RowCase{"row 1's hero owned: row 2", {"H_2", "", "", "", ""}, 1, "H_3", 2},
                             RowCase{"row 5 owned: wraps to row 1", {"", "", "", "", "H_6"}, 5, "H_2", 1},
                             RowCase{"rows 1 to 3 owned", {"H_2", "H_3", "H_4", "", ""}, 1, "H_5", 4}}) {
        SCOPED_TRACE(c.what);
        open("level_LOOTBOX", afterBoss(c.heroes, c.row));
        EXPECT_EQ(box()->HeroIdToOpen(), c.offered);
        EXPECT_TRUE(heroShown(c.offered));
        // The chosen row is saved on opening, before any box is touched.
        EXPECT_EQ(SaveFile::read().lootBoxRoomId, c.rowAfter);
    }
}

TEST_F(LootBox, WithEveryHeroWonTheBestPrizeIsTokens) {
    useRows("99");
    open("level_LOOTBOX", afterBoss({"H_2", "H_3", "H_4", "H_5", "H_6"}, 3));
    EXPECT_TRUE(box()->_allHeroIsOpen);
    EXPECT_FALSE(shown("LootBox/Canvas_prizes/CHEST_window/Best_Prize/Icon/Mask"));
    EXPECT_TRUE(shown("LootBox/Canvas_prizes/CHEST_window/Best_Prize/Icon/Mask_token"));
    EXPECT_EQ(text("LootBox/Canvas_prizes/CHEST_window/Best_Prize/Icon/Mask_token/Text_Best_Prize_count"), "30");
    openAndWait("Open_Button");
    // The super prize needs extra time after the box's own animation before the token counter
    // shows the full sum.
    seconds(2);
    const Save stored = SaveFile::read();
    // The start balance, the first box's own 5 tokens and its super prize of 30 make 55.
    EXPECT_EQ(stored.token, 20 + 5 + 30);
    EXPECT_EQ(stored.money, 1100);
    EXPECT_EQ(tokens(), "55");
    // With no hero left to win, the hero in use stays the one from the record.
    EXPECT_EQ(*stored.currHeroId, "H_1");
}

// A record with no hero list and row 0 must come out with five slots and row 1, both saved, so
// that the visit can offer the first hero.
TEST_F(LootBox, ARecordWithoutHeroSlotsGetsFiveEmptyOnes) {
    useRows("-1");
    Save s = afterBoss();
    s.lootBoxHeroOpen.reset();
    s.lootBoxRoomId = 0;
    open("level_LOOTBOX", s);
    const Save stored = SaveFile::read();
    ASSERT_TRUE(stored.lootBoxHeroOpen);
    EXPECT_EQ(stored.lootBoxHeroOpen->size(), 5u);
    EXPECT_EQ(stored.lootBoxRoomId, 1);
    EXPECT_EQ(box()->HeroIdToOpen(), "H_2");
}

TEST_F(LootBox, LeavingWithoutTheAdvanceKeepsTheRow) {
    useRows("-1");
    open("level_LOOTBOX", afterBoss());
    openAndWait("Open_Button");
    // Leaves by a direct call with true as the second argument. The same scene follows as after a
    // decline, but the stored row stays at 1 instead of moving to 2.
    box()->adsBeforeLoadLevel("win", true);
    EXPECT_EQ(nextScene(), "level_shop_1");
    EXPECT_EQ(SaveFile::read().lootBoxRoomId, 1);
}

}  // namespace
