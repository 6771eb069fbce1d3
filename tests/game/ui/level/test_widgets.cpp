// The small widgets of the HUD and the lobby screens, on real objects stepped
// by the world.
#include <set>
#include <string>
#include <vector>

#include "HudTest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "game/ui/level/CanvasForEffect.h"
#include "game/ui/level/ChangeValueShadeBar.h"
#include "game/ui/level/CheckAttempt_shop.h"
#include "game/ui/level/CounterScaleSetting.h"
#include "game/ui/level/LevelBarController.h"
#include "game/ui/level/MoneyUISetTextAndScale.h"
#include "game/ui/level/ReversMask.h"
#include "game/ui/level/TextDamageUI.h"
#include "engine/core/Resources.h"
#include "engine/ui/ScreenFollow.h"
#include "engine/ui/Text.h"
#include "engine/core/ContentLoader.h"
#include "support/EngineTest.h"

namespace {

// ---- floating damage numbers -----------------------------------------------------------

using test::HudTest;
// Steps real widget objects through the world and checks what ends up on screen: positions,
// scales, sprites, texts and shader values. The damage number and key slot tests run on the HUD
// fixture and start with play(), while the others build just the objects a widget looks for. Where
// a widget reads the player's progress, the Save is written before the component is added. Several
// tests loop over cases, so they either clear the world between passes or reuse the same objects
// on purpose.
class DamageNumber : public HudTest {};

// The number starts at y = 2 and must reach 2.1 after ten frames, so it climbs 0.01 a frame. The
// waits of 1.5 and 0.6 seconds then bracket its two-second life: still there after the first, gone
// after the second.
TEST_F(DamageNumber, RisesEachFrameAndIsGoneAfterTwoSeconds) {
    play({});
    eng::GameObject* number = eng::createObject("textDamage");
    number->transform().setPosition({1, 2, 3});
    number->addComponent<TextDamageUI>();
    frames(10);
    EXPECT_NEAR(number->transform().position().y, 2.1f, 1e-3f);
    EXPECT_TRUE(number->activeSelf());
    // The Ref turns false once its object is destroyed, so it can be tested after the two seconds,
    // when the raw pointer must no longer be used.
    eng::Ref<eng::GameObject> alive = number;
    seconds(1.5f);
    EXPECT_TRUE(alive);
    seconds(0.6f);
    EXPECT_FALSE(alive) << "destroyed two seconds after it appeared";
}

TEST_F(DamageNumber, HiddenWhileTheUiIsHidden) {
    play({});
    gc->setHideUIDebug(true);
    eng::GameObject* number = eng::createObject("textDamage");
    number->addComponent<TextDamageUI>();
    frames(1);
    EXPECT_FALSE(number->activeSelf());
}

TEST_F(DamageNumber, TheShippedNumberShowsItsTextOverTheHitPoint) {
    play({});
    eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);  // the shipped effect, not the fixture's copy
    eng::GameObject* prefab = eng::Resources::loadPrefab("VFX/textDamage");
    ASSERT_NE(prefab, nullptr) << (eng::Debug::lines().empty() ? "" : eng::Debug::lines().back());
    eng::GameObject* number = eng::instantiate(*prefab, {0, 1, 12}, eng::Quat(1, 0, 0, 0));
    auto* text = number->getComponentInChildren<eng::Text>(true);
    ASSERT_NE(text, nullptr) << "a hit bandit writes the number into this text";
    EXPECT_NE(number->getComponent<TextDamageUI>(), nullptr);
    EXPECT_NE(text->getComponent<eng::ScreenFollow>(), nullptr) << "the number stays over the hit point";
}

// ---- where the flying key lands -----------------------------------------------------------

class KeySlot : public HudTest {};

// Projects the slot's world position back to the screen and expects it within one pixel of the
// icon's centre. The two sizes share a height but differ in width, so a slot placed for one fixed
// aspect ratio would miss on the other.
TEST_F(KeySlot, SitsInFrontOfTheCameraOverTheKeyIconAtEachScreenShape) {
    for (eng::Vec2 size : {eng::Vec2(1280, 720), eng::Vec2(1680, 720)}) {
        SCOPED_TRACE(size.x);
        eng::Screen::setSize(int(size.x), int(size.y));
        play({});
        auto* cam = camera->gameObject().addComponent<eng::Camera>();
        camera->transform().setPosition({3, 5, -7});
        // The camera is moved and turned away from the world axes, so a slot offset along world z
        // instead of the camera's forward direction would fail the checks below.
        camera->transform().setRotation(eng::math::euler(10, 30, 0));
        frames(2);
        eng::GameObject* slot = eng::findObjectOfType<CanvasForEffect>()->gameObject().findChild("KEYS_UI/KeyCont/helper");
        ASSERT_TRUE(slot);
        const eng::Vec3 onScreen = cam->worldToScreenPoint(slot->transform().position());
        const eng::Rect icon = dynamic_cast<eng::RectTransform&>(ui("SHOT_window/Key")->transform()).screenRect();
        EXPECT_NEAR(onScreen.x, icon.x + icon.width / 2, 1.0f);
        EXPECT_NEAR(onScreen.y, icon.y + icon.height / 2, 1.0f);
        EXPECT_NEAR(onScreen.z, 1.0f, 1e-3f) << "one unit in front, where the key starts";
        nextCase();
    }
}

TEST_F(KeySlot, AKeyFromAKilledBanditFliesToTheCounterAndIsCounted) {
    namespace fs = std::filesystem;
    // The shipped Drop prefabs are copied into the fixture's content folder before play(), because
    // loadPrefab has to find Key_Fly there later on.
    fs::create_directories(content_ + "/prefab/Drop");
    fs::copy(std::string(MARKSMAN_CONTENT_DIR) + "/prefab/Drop", content_ + "/prefab/Drop", fs::copy_options::recursive);
    play({});
    camera->gameObject().addComponent<eng::Camera>();
    hud->shotWindows->setActive(true);
    hud->lobbyHide();
    eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Drop/Key_Fly");
    ASSERT_TRUE(prefab);
    eng::instantiate(*prefab);
    frames(2);
    EXPECT_TRUE(gc->keyIsFly) << "the key is on its way, not counted at once";
    // The limit of 600 frames turns a key that never lands into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 600 && gc->keyIsFly; ++i) frames(1);
    EXPECT_FALSE(gc->keyIsFly);
    EXPECT_EQ(gc->keyCount, 1);
    EXPECT_TRUE(shown("SHOT_window/Key"));
    EXPECT_FALSE(eng::Debug::contains("no key slot"));
}

// ---- counters, badges, bars ------------------------------------------------------------

class Widgets : public test::EngineTest {};

// Stands in for a screen that sets its own shrink speed. The counter has to take the speed through
// the CounterScaleSetting interface, so any component implementing it in the world will do.
class FakeCounterSettings : public eng::Component, public CounterScaleSetting {
public:
    float speed = 0.05f;
    float counterScaleSpeed() const override { return speed; }
};

// Starting at 1.2, the icon has 0.2 to lose: 20 frames at 0.01 each, or 4 frames at 0.05 when a
// screen supplies its speed.
TEST_F(Widgets, BumpedCounterShrinksBackToItsSizeAndStops) {
    struct Case {
        bool screenSettings;
        int framesToOne;  // at 0.01 or the screen's 0.05 a frame from 1.2
    };
    for (Case c : {Case{false, 20}, Case{true, 4}}) {
        SCOPED_TRACE(c.screenSettings);
        // Created ahead of the counter, so the settings already exist when the counter starts.
        if (c.screenSettings) eng::createObject("ChestRoomSetting")->addComponent<FakeCounterSettings>();
        eng::GameObject* icon = eng::createObject("Image_end");
        icon->addComponent<MoneyUISetTextAndScale>();
        frames(1);  // started
        icon->transform().setLocalScale(eng::Vec3(1.2f));
        int stepped = 0;
        while (icon->transform().localScale().x > 1.0f && stepped < 100) {
            frames(1);
            ++stepped;
        }
        // Float steps may leave it a hair above 1 for one more frame.
        EXPECT_GE(stepped, c.framesToOne);
        // One extra frame is allowed because neither 0.01 nor 0.05 is exact in binary.
        EXPECT_LE(stepped, c.framesToOne + 1);
        const eng::Vec3 rest = icon->transform().localScale();
        // That extra frame can carry the scale one whole step below 1, to about 0.95 at the faster
        // speed, hence the bound of 0.94.
        EXPECT_GT(rest.x, 0.94f);
        EXPECT_EQ(rest.x, rest.y);
        EXPECT_EQ(rest.y, rest.z);
        frames(10);
        EXPECT_EQ(icon->transform().localScale(), rest) << "a counter at its size stays there";
        // Drops the icon and any settings object, so a pass never sees those of the one before.
        eng::World::get().reset();
    }
}

// A skin stored as 1 brings the badge up; lists holding only 2 and 0 leave it hidden, and so does
// a record with no list at all.
TEST_F(Widgets, ShopBadgeWithoutALevelReadsTheStoredSkins) {
    struct Case {
        std::optional<std::vector<int32_t>> skins;
        bool shown;
    };
    for (const Case& c : {Case{std::vector<int32_t>{2, 1, 0, 0, 0, 0}, true}, Case{std::vector<int32_t>{2, 2, 0, 0, 0, 0}, false},
                          Case{std::nullopt, false}}) {
        Save s;
        s.openSkinPers = c.skins;
        ASSERT_TRUE(SaveFile::write(s));
        eng::GameObject* badge = eng::createObject("Attention_shop");
        badge->addComponent<CheckAttempt_shop>();
        // No frame is stepped after addComponent, so the badge has to settle its state while it is
        // being added.
        EXPECT_EQ(badge->activeSelf(), c.shown);
    }
}

// Builds the hierarchy the bar searches by name: twelve "Slot (n)" objects, each with a "Slot"
// image and a "Gift" child. The sprite names start with different letters, which lets colours()
// turn the whole bar into one string that a failed check can print.
class LevelBar : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"yellow", "green", "black"})
            sprites_.push_back(eng::Sprite::create(nullptr, {0, 0, 1, 1}, name));
        barObject = eng::createObject("Level_bar");
        for (int i = 1; i <= 12; ++i) {
            eng::GameObject* slot = eng::createObject("Slot (" + std::to_string(i) + ")", &barObject->transform());
            eng::createObject("Slot", &slot->transform())->addComponent<eng::Image>();
            eng::createObject("Gift", &slot->transform());
        }
    }
    // Slot colours as letters (y, g, b) and the slots with a gift.
    std::string colours() const {
        std::string out;
        for (int i = 1; i <= 12; ++i) {
            auto* img = barObject->findChild("Slot (" + std::to_string(i) + ")/Slot")->getComponent<eng::Image>();
            // A slot without a sprite gives '?', so an unpainted slot shows up in the comparison.
            out += img->sprite ? img->sprite->name[0] : '?';
        }
        return out;
    }
    std::vector<int> gifts() const {
        std::vector<int> out;
        for (int i = 1; i <= 12; ++i)
            if (barObject->findChild("Slot (" + std::to_string(i) + ")/Gift")->activeSelf()) out.push_back(i);
        return out;
    }
    eng::GameObject* barObject = nullptr;
    std::vector<std::shared_ptr<eng::Sprite>> sprites_;
};

// The bar shows levels in blocks of twelve: slots before (level - 1) % 12 are green, that slot is
// yellow and the rest are black. Level 40 gives 39 % 12 = 3, so three green, one yellow, eight
// black. The block also picks the gifts: slots 3 and 8 for levels 1 to 12, slots 1, 6 and 11 for
// 13 to 24, and none at 25 and 40.
TEST_F(LevelBar, SlotsAndGiftsFollowTheStoredLevel) {
    struct Case {
        int level;
        const char* colours;
        std::vector<int> gifts;
    };
    const std::vector<Case> cases = {
        {1, "ybbbbbbbbbbb", {3, 8}},   {5, "ggggybbbbbbb", {3, 8}},   {12, "gggggggggggy", {3, 8}},
        {13, "ybbbbbbbbbbb", {1, 6, 11}}, {24, "gggggggggggy", {1, 6, 11}}, {25, "ybbbbbbbbbbb", {}},
        {40, "gggybbbbbbbb", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Save s;
        s.currLevel = c.level;
        ASSERT_TRUE(SaveFile::write(s));
        auto* bar = barObject->addComponent<LevelBarController>();
        // The sprites arrive after the component is added, so the bar can use them no earlier than
        // the frame stepped below.
        bar->_yelow = sprites_[0];
        bar->green = sprites_[1];
        bar->black = sprites_[2];
        frames(1);
        EXPECT_EQ(colours(), c.colours);
        EXPECT_EQ(gifts(), c.gifts);
        // Only the controller goes; the next case works on the same slots. Each new controller
        // therefore has to set every colour and switch gifts off as well as on.
        eng::World::get().destroyImmediate(bar);
    }
}

// ---- shader-driven sprites -------------------------------------------------------------

TEST_F(Widgets, ShadeBarWritesARandomFillAndShowsExactlyOneIcon) {
    // Records for each bar whether the first icon was the visible one. The set reaches size two
    // only if both outcomes occurred.
    std::set<bool> firstShown;
    for (int i = 0; i < 16; ++i) {
        eng::GameObject* go = eng::createObject("bar");
        // Kept inactive while the property names and offsets are filled in, so the bar wakes up
        // with them in place.
        go->setActive(false);
        auto* renderer = go->addComponent<eng::MeshRenderer>();
        // A colour already in the block shows whether the bar adds its values to the block or
        // replaces it.
        eng::MaterialPropertyBlock tint;
        tint.setColor("_Color", eng::Color(1, 0, 0, 1));
        renderer->setPropertyBlock(tint);
        auto* bar = go->addComponent<ChangeValueShadeBar>();
        bar->_barValueName = "_Value";
        bar->_iconOffSet1Name = "_Icon1";
        bar->_iconOffSet2Name = "_Icon2";
        bar->_iconOffSet1 = {0.25f, 0.5f};
        bar->_iconOffSet2 = {0.75f, 0.5f};
        go->setActive(true);
        frames(1);
        const eng::MaterialPropertyBlock& block = renderer->propertyBlock();
        float fill = -1;
        ASSERT_TRUE(block.getFloat("_Value", fill));
        EXPECT_GE(fill, 0.0f);
        EXPECT_LE(fill, 1.0f);
        eng::Vec4 one, two;
        ASSERT_TRUE(block.getVector("_Icon1", one));
        ASSERT_TRUE(block.getVector("_Icon2", two));
        const eng::Vec4 hidden(4, 4, 0, 0);
        // The first vector alone decides which icon counts as shown. The other one must then sit
        // at the hidden offset (4, 4), which rules out both or neither being visible.
        const bool first = one == eng::Vec4(0.25f, 0.5f, 0, 0);
        EXPECT_EQ(first ? two : one, hidden);
        if (!first) {
            EXPECT_EQ(two, eng::Vec4(0.75f, 0.5f, 0, 0));
        }
        eng::Color kept;
        EXPECT_TRUE(block.getColor("_Color", kept) && kept == eng::Color(1, 0, 0, 1)) << "the block keeps what it had";
        firstShown.insert(first);
    }
    EXPECT_EQ(firstShown.size(), 2u) << "both icons come up over sixteen bars";
}

// The mask must render with a separate material whose _StencilComp is 6, the not-equal test, while
// its colour still matches the source. Changing the shared material instead would alter everything
// else drawn with it.
TEST_F(Widgets, ReversMaskDrawsWithItsOwnCopyTestingNotEqual) {
    auto normal = std::make_shared<eng::Material>();
    normal->setFloat("_StencilComp", 8);
    normal->color = eng::Color(0, 0, 0, 0.7f);
    eng::GameObject* go = eng::createObject("outside_of_lens");
    go->setActive(false);
    go->addComponent<eng::Image>();
    auto* mask = go->addComponent<ReversMask>();
    mask->material = normal;
    go->setActive(true);
    ASSERT_TRUE(mask->materialForRendering());
    EXPECT_NE(mask->materialForRendering(), normal);
    EXPECT_EQ(mask->materialForRendering()->getFloat("_StencilComp"), 6.0f);
    EXPECT_EQ(mask->materialForRendering()->color, normal->color);
    EXPECT_EQ(normal->getFloat("_StencilComp"), 8.0f) << "the shared material keeps its test";
}

}  // namespace
