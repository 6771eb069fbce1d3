// The hero: magazine from the weapon row and perks, hits on armour and
// health, protection time and cover, enemy snipers, vampire heal.
#include <vector>

#include "RifleLevel.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"
#include "game/player/HeroHealBar.h"
#include "game/player/PlayerHud.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"

using State = CameraControll::StateOperType;
using Weapon = CameraControll::WeaponeType;
using Perk = CameraControll::PerkType;

namespace {

// The hero's state is fed in through the save: set defence, call heroPerks(), then build().
// Changing either of the first two after build() does not reach the hero of that level.
class Hero : public test::RifleLevel {
protected:
    // The hero in use (H_1) with these perk slots.
    void heroPerks(const std::string& slots, int bulletCount = 0) {
        Save s;
        s.repair();
        (*s.HeroData)[0] = "H_1,1,1,[open|close|close],[" + slots + "]";
        // Extra cartridges, which come on top of the weapon's own magazine.
        s.bulletCountNew = bulletCount;
        s.currDefenceHero = defence;
        s.maxDefenceHero = 100;
        s.currHPHero = 100;
        store(s);
    }
    // A hit from an enemy standing somewhere in front.
    void hitBy(bool sniper) {
        eng::GameObject* shooter = eng::createObject("shooter");
        shooter->transform().setPosition({0, 0, 30});
        hero().setDamage(&shooter->transform(), sniper);
    }
    // Armour that heroPerks() writes into the save, so it must be set before that call. 0 means
    // the hero starts without any.
    int defence = 0;
};

}  // namespace

TEST_F(Hero, MagazineIsExtraCartridgesPlusWeaponAmmoWithPerksClampedToTen) {
    struct Case {
        const char* ammo;
        const char* slots;
        int bulletCount;
        int magazine;
    };
    // Weapon ammo and perks are added and held between 1 and 10, then the extra cartridges go on
    // top. So 9 + 1 + 1 = 11 becomes 10, and with 2 extra it is 12, above the limit. An ammo of 0
    // still gives a magazine of 1.
    for (Case c : {Case{"5", "close|close", 0, 5}, Case{"5", "close|close", 3, 8}, Case{"9", "prk_bullet|prk_bullet", 0, 10},
                   Case{"9", "prk_bullet|prk_bullet", 2, 12}, Case{"4", "prk_bullet|close", 0, 5},
                   Case{"0", "close", 0, 1}}) {
        SCOPED_TRACE(std::string("ammo ") + c.ammo + " slots " + c.slots);
        // Each case needs a fresh world, and weapon and save must both be in place before build()
        // creates the hero.
        eng::World::get().reset();
        useWeapon({.ammo = c.ammo});
        heroPerks(c.slots, c.bulletCount);
        build();
        EXPECT_EQ(hero().countAmo(), c.magazine);
    }
}

TEST_F(Hero, HitsTakeArmourFirstThenHealthEighteenAtATime) {
    defence = 100;
    heroPerks("close");
    build();
    std::vector<int> armour, health;
    for (int i = 0; i < 12; ++i) {
        hitBy(true);
        armour.push_back(hero().currDefence());
        health.push_back(hero().currHP());
    }
    // Five hits bring armour from 100 to 10. The sixth takes those 10 and the 8 left over are
    // lost, so health is still 100; only the seventh hit touches it. Both values stop at 0.
    EXPECT_EQ(armour, (std::vector<int>{82, 64, 46, 28, 10, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_NE(PlayerHud::healthBar(), nullptr);
    EXPECT_FLOAT_EQ(PlayerHud::healthBar()->armourFill(), 0.0f);
    EXPECT_FLOAT_EQ(PlayerHud::healthBar()->healthFill(), 0.0f);
    EXPECT_EQ(health, (std::vector<int>{100, 100, 100, 100, 100, 100, 82, 64, 46, 28, 10, 0}));
}

TEST_F(Hero, ArmourLeftBelowFourIsShownAsNone) {
    // The hit leaves 3, which is below 4 and so becomes 0. Health stays whole, as the armour took
    // the hit.
    defence = 21;  // 21 - 18 = 3
    heroPerks("close");
    build();
    hitBy(true);
    EXPECT_EQ(hero().currDefence(), 0);
    EXPECT_EQ(hero().currHP(), 100);
}

TEST_F(Hero, TheSixthHealthHitKillsTheHero) {
    heroPerks("close");
    build();
    // Five hits leave 100 - 5 * 18 = 10, so he is still alive; the sixth takes the rest.
    for (int i = 0; i < 5; ++i) hitBy(true);
    EXPECT_FALSE(hero().HeroDead());
    hitBy(true);
    EXPECT_EQ(hero().currHP(), 0);
    EXPECT_TRUE(hero().HeroDead());
    EXPECT_TRUE(cam().isLevelEnd());
    // Hits after the end are ignored.
    hitBy(true);
    EXPECT_EQ(hero().currHP(), 0);
}

TEST_F(Hero, EnemyShotsAreHarmlessInCoverWhileZoomingAndInsideTheProtectionTime) {
    heroPerks("close");
    build();
    hitBy(false);
    EXPECT_EQ(hero().currHP(), 100) << "in cover";

    press();
    cam().gunGoToShot();
    // A few frames into the zoom: out of cover, but not yet aiming.
    frames(3);
    hitBy(false);
    EXPECT_EQ(hero().currHP(), 100) << "zooming";

    stepUntil(State::aiming);
    // Guards the next check: without protection time left, an unharmed hero would not show what it
    // is meant to show.
    ASSERT_GT(hero().protectionLeft(), 0.0f);
    hitBy(false);
    EXPECT_EQ(hero().currHP(), 100) << "protected after entering the scope";

    // Waits out the whole protection time. The first hit then takes 18, and the one right after
    // it, with no frame between, falls into the time that the first has started anew.
    seconds(gc().TimeToDamageHero());
    hitBy(false);
    EXPECT_EQ(hero().currHP(), 82) << "exposed";
    hitBy(false);
    EXPECT_EQ(hero().currHP(), 82) << "every hit restarts the protection time";
}

TEST_F(Hero, AnEnemySnipersShotAlwaysLandsWhileTheLevelRuns) {
    heroPerks("close");
    build();
    // Two hits without a frame between them, from cover: neither cover nor a protection time
    // started by the first may hold off the second.
    hitBy(true);
    EXPECT_EQ(hero().currHP(), 82);
    hitBy(true);
    EXPECT_EQ(hero().currHP(), 64);
}

TEST_F(Hero, LevelPerksThenHeroSlotsInOrderSetTheRifle) {
    struct Case {
        const char* slots;
        Weapon weapon;
        Perk perk;
    };
    // Slots are applied from left to right and the later one wins within its kind. Shot type and
    // bullet effect are set apart from each other, so an electric or explosive slot leaves the
    // rifle on single shots.
    for (Case c : {Case{"close", Weapon::singleShoot, Perk::none}, Case{"prk_double", Weapon::doubleShoot, Perk::none},
                   Case{"prk_double|prk_buckshot", Weapon::shotGun, Perk::none},
                   Case{"prk_buckshot|prk_double", Weapon::doubleShoot, Perk::none},
                   Case{"prk_electric|prk_explosive", Weapon::singleShoot, Perk::explosiv},
                   Case{"prk_explosive|prk_electric", Weapon::singleShoot, Perk::electro}}) {
        SCOPED_TRACE(c.slots);
        eng::World::get().reset();
        heroPerks(c.slots);
        build();
        EXPECT_EQ(cam().weaponeType, c.weapon);
        EXPECT_EQ(cam().PerkType1(), c.perk);
        // The game controller must report the same perk as the camera.
        EXPECT_EQ(gc().getPerk(), int(c.perk));
    }
}

TEST_F(Hero, BoughtDoubleShotKeepsAHeroBuckshotSlotFromBeingUndone) {
    Save s;
    s.repair();
    (*s.HeroData)[0] = "H_1,1,1,[open|close|close],[prk_double]";
    // With both level perks bought, buckshot wins. The hero's prk_double slot would normally
    // switch that to double shots, as the slot order test shows, but it is skipped because double
    // shot is already bought.
    s.twizeShotPerk = true;
    s.buckShotPerk = true;
    store(s);
    build();
    // Level perks: buckshot; the hero's double slot does not apply over a bought double shot.
    EXPECT_EQ(cam().weaponeType, Weapon::shotGun);
}

TEST_F(Hero, PerkBonusesAreLeftOutOfWhatTheLevelCarriesOn) {
    Save s;
    s.repair();
    (*s.HeroData)[0] = "H_1,1,1,[open|close|close],[prk_health|prk_armor_s]";
    s.currHPHero = 70;
    s.currDefenceHero = 10;
    s.maxDefenceHero = 100;
    store(s);
    build();
    // Health is 70 + 15 and armour 10 + 25. The two getters below give the amounts without the
    // bonus; if the raised values were carried on, the perks would add to them again in the next
    // level.
    EXPECT_EQ(hero().currHP(), 85);
    EXPECT_EQ(hero().currDefence(), 35);
    EXPECT_EQ(hero().getCurrHPHero(), 70);
    EXPECT_EQ(hero().getDefenceHPHero(), 10);
}

TEST_F(Hero, ArmourPerksGiveNothingWithoutArmour) {
    Save s;
    s.repair();
    (*s.HeroData)[0] = "H_1,1,1,[open|close|close],[prk_armor_b]";
    // A maximum of 0 means no armour is owned, and the perk then adds nothing.
    s.maxDefenceHero = 0;
    s.currDefenceHero = 0;
    store(s);
    build();
    EXPECT_EQ(hero().currDefence(), 0);
}

TEST_F(Hero, VampireHealsFivePercentOfCurrentHealth) {
    heroPerks("prk_vampire");
    build();
    for (int i = 0; i < 3; ++i) hitBy(true);
    // 100 - 3 * 18 = 46, the starting point for the heal.
    ASSERT_EQ(hero().currHP(), 46);
    hero().vampereKill();
    EXPECT_EQ(hero().currHP(), 48);  // trunc(46 * 1.05)
}

TEST_F(Hero, WithoutTheVampirePerkKillsHealNothing) {
    heroPerks("close");
    build();
    hitBy(true);
    hero().vampereKill();
    EXPECT_EQ(hero().currHP(), 82);
}

TEST_F(Hero, ReloadPerkShortensTheReloadSpeedValue) {
    heroPerks("prk_reload");
    build();
    EXPECT_FLOAT_EQ(hero().reloadSpeed(), gc().ReloadSpeed() * 0.85f);
}

TEST_F(Hero, ShotEventIsRaisedPerCartridge) {
    heroPerks("close");
    build();
    int shots = 0;
    // The lambda holds a reference to a local, so the event must not be raised after the test body
    // has returned.
    hero().OnShotEvent.add(this, [&shots] { ++shots; });
    aim();
    lift();
    EXPECT_EQ(shots, 1);
}

TEST_F(Hero, ALevelStartedWithoutTheBootTablesReadsTheShippedWeaponTable) {
    // Dropped before build(), so the level finds no table and has to load one itself.
    GoogleSheetToJson::weaponConfig.reset();
    build();
    // Weapon 0 of the shipped table: sensitivity 2.6, five cartridges.
    EXPECT_FLOAT_EQ(hero().getSensWeapon(), 2.6f);
    EXPECT_EQ(hero().countAmo(), 5);
    EXPECT_NE(GoogleSheetToJson::weaponConfig, nullptr) << "the shipped table was read";
}

TEST_F(Hero, SecondLifeDownsTheHeroAndTheResurrectionAnimationBringsHimBack) {
    Save s;
    s.repair();
    s.secondLifePerk = true;
    s.currHPHero = 100;
    store(s);
    build();
    // 100 health is gone at the sixth hit of 18. With the second life bought he goes down, but the
    // level does not end.
    for (int i = 0; i < 6; ++i) hitBy(true);
    ASSERT_TRUE(hero().HeroDead());
    EXPECT_FALSE(cam().isLevelEnd()) << "the level goes on while the offer is open";
    EXPECT_EQ(cam().operState, State::idle) << "sent back to cover";

    // Has to come before resuraction(): it sets the health that the revived hero gets up with.
    gc().secondLifeEmpty();  // the offer taken: full health for the revival
    hero().resuraction();
    seconds(1.5f);  // the graph's resurrection clip ends with resurUIEnd
    EXPECT_FALSE(hero().HeroDead());
    EXPECT_EQ(hero().currHP(), 100);
    // Shows that he can be hurt again after the revival: 100 - 18 = 82.
    hitBy(true);
    EXPECT_EQ(hero().currHP(), 82);
}

TEST_F(Hero, WeaponSwitchRefillsTheMagazineAndTellsTheRifleModel) {
    heroPerks("close", 2);
    build();
    int switches = 0;
    hero().OnWeaponSwichEvent.add(this, [&switches] { ++switches; });
    aim();
    lift();
    // The magazine is 5 from the weapon and 2 extra, so 7, and one shot leaves 6. The switch must
    // bring back all 7, the extra ones included.
    ASSERT_EQ(hero().countAmo(), 6);
    hero().swichWeapon();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(hero().countAmo(), 7);
}

TEST_F(Hero, CarLiftRaisesTheControllerObjectOneUnit) {
    heroPerks("close");
    build();
    const float y = gc().transform().position().y;
    hero().carUpAndRemoveBox();
    // Caught partway, to show that the lift is a movement over time and not a jump.
    frames(10);
    EXPECT_GT(gc().transform().position().y, y);
    EXPECT_LT(gc().transform().position().y, y + 1.0f);
    seconds(1);
    EXPECT_FLOAT_EQ(gc().transform().position().y, y + 1.0f);
}

// A buckshot pellet's puff comes from a pool: a later hit takes the puff of
// an earlier one again, at the new hit, and it waits for its own moment and
// bursts as a new puff does, with nothing left from its last life.
TEST_F(Hero, APelletsPuffIsTakenAgainAndBurstsAsANewOne) {
    build();
    struct Hit {
        eng::Vec3 at;
        eng::Vec3 normal;
        float wait;
    };
    // The second hit differs in place, direction and delay, so anything kept from the first life
    // of the puff would show.
    const std::vector<Hit> hits = {{{0, 1, 20}, {0, 0, -1}, 0.0f}, {{5, 2, 25}, {-1, 0, 0}, 0.2f}};
    // Taken from the prefab only for its burst count, the measure for a whole burst.
    const eng::ParticleSystem* model =
        eng::Resources::loadPrefab("VFX/Tommy_bull_exp/B_t_main")->getComponentInChildren<eng::ParticleSystem>(true);
    ASSERT_NE(model, nullptr);
    // Collects active objects only. A puff that has been put away stays in the pool but drops out
    // of this list, which is how the test sees it go.
    auto puffs = [] {
        std::vector<eng::ParticleSystem*> out;
        eng::World::get().forEachActive([&](eng::GameObject& g) {
            if (g.name() == "B_t_main(Clone)")
                if (auto* p = g.getComponent<eng::ParticleSystem>()) out.push_back(p);
        });
        return out;
    };
    const eng::ParticleSystem* first = nullptr;
    for (size_t h = 0; h < hits.size(); ++h) {
        SCOPED_TRACE(h == 0 ? "a new puff" : "the puff taken again");
        eng::RaycastHit hit;
        hit.point = hits[h].at;
        hit.normal = hits[h].normal;
        hero().bulletExpl(hits[h].at, hit, true, hits[h].wait);
        std::vector<eng::ParticleSystem*> now = puffs();
        ASSERT_EQ(now.size(), 1u);
        if (h == 0) first = now[0];
        EXPECT_EQ(now[0], first) << "one puff object for both hits";
        const eng::Transform& t = now[0]->transform();
        EXPECT_LT(glm::distance(t.position(), hits[h].at), 1e-4f);
        // Both vectors have length 1, so a dot product over 0.999 means they are less than three
        // degrees apart.
        EXPECT_GT(glm::dot(t.forward(), hits[h].normal), 0.999f) << "facing out of the surface";
        if (hits[h].wait > 0) {
            EXPECT_EQ(now[0]->particleCount(), 0) << "nothing until its moment";
        }
        seconds(hits[h].wait + 0.05f);
        EXPECT_EQ(now[0]->particleCount(), model->burstCount) << "one whole burst";
        // The two hits lie about 7 units apart, so a particle left over from the first would fail
        // this limit of half a unit.
        for (const eng::Particle& p : now[0]->particles())
            EXPECT_LT(glm::distance(p.position, hits[h].at), 0.5f) << "born at this hit";
        // Together with the 0.05 s above this is 0.65 s after the burst, past the half second. The
        // puff must be gone by then for the second pass to take it again.
        seconds(0.6f);
        EXPECT_TRUE(puffs().empty()) << "put away half a second after its moment";
    }
}
