// Trimming and dressing a level from the progress: police by wanted level,
// second-pass snipers, keys already picked and the hero model to load.
#include "SessionFakes.h"
#include "engine/core/Transform.h"
#include "game/core/LevelSetup.h"
#include "support/EngineTest.h"

using eng::GameObject;
using test::FakeBandit;

namespace {

// Level_objects/enemy/cops_helper with a police car and three officers.
class PoliceScene : public test::EngineTest {
protected:
    // The driver and passanger seats sit under BanditCont inside the car. Their names matter, as
    // the tests tell where an officer ended up by the name of its parent.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* level = eng::createObject("Level_objects");
        enemy = eng::createObject("enemy", &level->transform());
        cops = eng::createObject("cops_helper", &enemy->transform());
        car = eng::createObject("police_bandit_help", &cops->transform());
        GameObject* seats = eng::createObject("BanditCont", &car->transform());
        eng::createObject("driver", &seats->transform());
        eng::createObject("passanger", &seats->transform());
        for (int i = 1; i <= 3; ++i)
            officers[i] = test::addActor<FakeBandit>("cop_helper_" + std::to_string(i), cops.get());
    }

    // Where an officer ended up: "gone", or the name of its parent.
    std::string placeOf(int i) const {
        // The reference is empty once the officer has been destroyed, so this check must come
        // before its transform is used.
        if (!officers[i]) return "gone";
        return officers[i]->transform().parent()->gameObject().name();
    }
    // An officer that is gone counts as not armoured, so table rows can say false for it.
    bool armoured(int i) const { return officers[i] && officers[i]->armoured; }

    GameObject* enemy = nullptr;
    // These references turn empty when placePolice destroys their objects, which lets the tests
    // check what was removed.
    eng::Ref<GameObject> cops;
    eng::Ref<GameObject> car;
    // Four slots for three officers: index 0 stays empty so that the index equals the number in
    // the officer's name.
    eng::Ref<FakeBandit> officers[4];
};

// The expected scene for one wanted level: whether the group and the car remain, the parent name
// of officers 2 and 3, and who wears armour.
struct PoliceCase {
    int wanted;
    bool group, car;
    const char* place2;
    const char* place3;
    bool armour2, armour3;
};

// The steps come at even levels. Below 2 the whole group goes, at 2 only the first officer stays,
// at 4 the car stays with officer 2 as driver, at 6 officer 3 joins as passenger, at 8 officer 2
// gets armour and at 10 officer 3 does too. Each odd level repeats the one below it.
TEST_F(PoliceScene, WantedLevelDecidesThePolice) {
    const PoliceCase cases[] = {
        {0, false, false, "gone", "gone", false, false},
        {1, false, false, "gone", "gone", false, false},
        {2, true, false, "gone", "gone", false, false},
        {3, true, false, "gone", "gone", false, false},
        {4, true, true, "driver", "gone", false, false},
        {5, true, true, "driver", "gone", false, false},
        {6, true, true, "driver", "passanger", false, false},
        {7, true, true, "driver", "passanger", false, false},
        {8, true, true, "driver", "passanger", true, false},
        {9, true, true, "driver", "passanger", true, false},
        {10, true, true, "driver", "passanger", true, true},
    };
    for (const PoliceCase& c : cases) {
        SCOPED_TRACE("wanted level " + std::to_string(c.wanted));
        // placePolice destroys objects, so every level needs a newly built scene, and SetUp points
        // the references at it.
        eng::World::get().reset();
        SetUp();
        LevelSetup::placePolice(*cops, c.wanted);
        EXPECT_EQ(bool(cops), c.group);
        EXPECT_EQ(bool(car), c.car);
        // The first officer is never touched while the group stays.
        EXPECT_EQ(placeOf(1), c.group ? "cops_helper" : "gone");
        EXPECT_EQ(placeOf(2), c.place2);
        EXPECT_EQ(placeOf(3), c.place3);
        EXPECT_EQ(armoured(2), c.armour2);
        EXPECT_EQ(armoured(3), c.armour3);
    }
}

// Even at level 10 the officers stay directly under the group when there is no car to sit in.
// Armour does not depend on a seat, so both still get it.
TEST_F(PoliceScene, WithoutACarNobodyIsSeated) {
    eng::destroyImmediate(car.get());
    LevelSetup::placePolice(*cops, 10);
    EXPECT_EQ(placeOf(2), "cops_helper");
    EXPECT_EQ(placeOf(3), "cops_helper");
    EXPECT_TRUE(armoured(2));
    EXPECT_TRUE(armoured(3));
}

// Level 6 would normally fill both seats. A car that is switched off is passed over for seating,
// but it is not destroyed either.
TEST_F(PoliceScene, AnInactiveCarIsNotThePoliceCar) {
    car->setActive(false);
    LevelSetup::placePolice(*cops, 6);
    EXPECT_EQ(placeOf(2), "cops_helper");
    EXPECT_TRUE(bool(car));
}

// Roles belong to the officer number. With officer 2 missing, officer 3 still takes the passenger
// seat, not the free driver seat, and the armour that level 8 gives to officer 2 is not handed on.
TEST_F(PoliceScene, MissingOfficersAreSkipped) {
    eng::destroyImmediate(&officers[2]->gameObject());
    LevelSetup::placePolice(*cops, 8);
    EXPECT_EQ(placeOf(3), "passanger");
    EXPECT_FALSE(armoured(3));
}

// The last argument, 8, is the final contract of the first pass: flagged snipers are removed up to
// and including it and stay from 9 on. Both names start with Sniper, so the flag decides and not
// the name.
TEST_F(PoliceScene, SecondPassSnipersStayFromContractNine) {
    struct Case {
        int contract;
        bool flaggedStays;
    };
    for (Case c : {Case{1, false}, Case{8, false}, Case{9, true}, Case{15, true}}) {
        SCOPED_TRACE("contract " + std::to_string(c.contract));
        eng::World::get().reset();
        SetUp();
        FakeBandit* flagged = test::addActor<FakeBandit>("Sniper_roof", enemy);
        flagged->secondPassSniper = true;
        eng::Ref<FakeBandit> flaggedRef(flagged);
        eng::Ref<FakeBandit> plain(test::addActor<FakeBandit>("Sniper_street", enemy));
        LevelSetup::removeSecondPassSnipers(*enemy, c.contract, 8);
        EXPECT_EQ(bool(flaggedRef), c.flaggedStays);
        EXPECT_TRUE(bool(plain));
    }
}

// An entry matches only when both the contract and the full scene name agree. The broken list
// splits into 3, |level_10 and 3|, and each piece lacks one half of the pair.
TEST(SessionKeys, PickedKeysAreFoundByAuthoredContractAndScene) {
    struct Case {
        const char* list;
        int contract;
        const char* scene;
        bool picked;
    };
    const Case cases[] = {
        {"3|level_10,4|level_20", 3, "level_10", true},
        {"3|level_10,4|level_20", 4, "level_20", true},
        {"3|level_10,4|level_20", 3, "level_20", false},  // scene of another contract
        {"3|level_10", 3, "level_1", false},              // same prefix, other scene
        {"", 3, "level_10", false},
        {"3,|level_10,3|", 3, "level_10", false},  // broken entries match nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(LevelSetup::keyAlreadyPicked(c.list, c.contract, c.scene), c.picked);
    }
}

// The first entry gets no leading comma. The last check reads the list back, so writing and
// searching must agree on the format.
TEST(SessionKeys, EntriesAreJoinedWithCommas) {
    std::string list = LevelSetup::withKeyEntry("", 3, "level_10");
    EXPECT_EQ(list, "3|level_10");
    list = LevelSetup::withKeyEntry(list, 5, "level_26");
    EXPECT_EQ(list, "3|level_10,5|level_26");
    EXPECT_TRUE(LevelSetup::keyAlreadyPicked(list, 5, "level_26"));
}

// Six entries, H_1 to H_6, each with skin 1 in the third field. Hero n is at index n - 1.
std::vector<std::string> defaultHeroes() {
    std::vector<std::string> heroes;
    for (int n = 1; n <= 6; ++n)
        heroes.push_back("H_" + std::to_string(n) + ",1,1,[open|close|close],[close|close|close|close|close|close]");
    return heroes;
}

// The model name joins the hero id and the third field. For H_4 that is 2, giving H_4_2; the 7
// before it plays no part.
TEST(SessionHeroModel, TheSelectedSkinNamesTheModel) {
    std::vector<std::string> heroes = defaultHeroes();
    heroes[3] = "H_4,7,2,[open|open|close],[prk_health|close|close|close|close|close]";
    EXPECT_EQ(LevelSetup::heroModelPath(heroes, "H_4"), "prefab/Characters/Level_characters/H_4_2");
    EXPECT_EQ(LevelSetup::heroModelPath(heroes, "H_1"), "prefab/Characters/Level_characters/H_1_1");
}

// The id must be H_ and a number with an entry in the list: 0 and 7 fall outside the six, and the
// others have a wrong prefix, no number, a minus sign or trailing path text. H_2 and H_3 are valid
// ids, but their entries give no usable skin number. In each case no path is built.
TEST(SessionHeroModel, IdsAndEntriesThatNameNoModelAreRefused) {
    std::vector<std::string> heroes = defaultHeroes();
    heroes[1] = "H_2,3";                      // no skin field
    heroes[2] = "H_3,1,../../x,[open],[close]";  // a skin that is not a number
    for (const char* id : {"H_0", "H_7", "X_1", "H_", "H_-1", "H_1/../../secret", "H_2", "H_3"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(LevelSetup::heroModelPath(heroes, id), std::nullopt);
    }
}

}  // namespace
