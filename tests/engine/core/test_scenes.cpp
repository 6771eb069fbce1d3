// Scene loading, survivors, resources and content errors.
#include <filesystem>
#include <set>

#include "RecorderComponents.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

enum class Mood { Calm, Alarmed, Fleeing };

// A component without behaviour that holds one field of each kind the loader is tested with:
// numbers, flag, text, enum, vector, colour, lists and references. The scene files below fill it
// by field name.
class Typed : public Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string text;
    Mood mood = Mood::Calm;
    Vec3 offset{0};
    Color tint;
    std::vector<int> steps;
    // An entry is written as an object's path in the scene, such as "P1" or "H/A", or as "res:"
    // and a prefab path, which yields the prefab's template and not a copy of it.
    std::vector<Ref<GameObject>> points;
    // The content gives the path of an object, and the reference ends up at that object's
    // Recorder. An object that has none is a content error.
    Ref<test::Recorder> recorder;
};

}  // namespace

// The names follow the order of the enumerators and are the spellings content may use: "Alarmed"
// reads as Mood::Alarmed, while "Angry" is refused. A new mood needs its name here at the same
// position.
ENG_ENUM_NAMES(Mood, "Calm", "Alarmed", "Fleeing")

ENG_COMPONENT(Typed) {
    // The string is the key used in the JSON, so renaming one breaks the content that sets it. A
    // key not registered here, such as "cuont", is reported as an error and not skipped.
    t.field("count", &Typed::count);
    t.field("speed", &Typed::speed);
    t.field("on", &Typed::on);
    t.field("text", &Typed::text);
    t.field("mood", &Typed::mood);
    t.field("offset", &Typed::offset);
    t.field("tint", &Typed::tint);
    t.field("steps", &Typed::steps);
    t.field("points", &Typed::points);
    t.field("recorder", &Typed::recorder);
}

namespace {

// Gives each test a content folder of its own, into which it writes the scenes and prefabs it
// needs before loading them by name.
class Scenes : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content_ = test::makeTempDir("content");
        // Both folders are made up front, so that write() can put a file straight into either of
        // them.
        std::filesystem::create_directories(content_ + "/scenes");
        std::filesystem::create_directories(content_ + "/prefab");
        Resources::setContentDir(content_);
        // Tests compare the journal with what their own scene recorded, so entries from an earlier
        // test must not remain.
        test::journal().clear();
    }
    // Takes a path relative to the content folder. Tests that run several cases write the same
    // path again and count on the new text replacing the old.
    void write(const std::string& rel, const std::string& text) { test::writeFile(content_ + "/" + rel, text); }
    std::string content_;
};

TEST_F(Scenes, FieldsOfEveryKindAreRead) {
    // T comes last and refers to objects before it, both by plain name ("P1") and by a path
    // through a parent ("P2/Deep").
    write("scenes/one.scene.json", R"({"objects":[
      {"name":"P1"},{"name":"P2","children":[{"name":"Deep","components":[{"type":"Recorder"}]}]},
      {"name":"T","tag":"Human","layer":"UI","position":[1,2,3],"components":[{"type":"Typed",
        "count":4,"speed":2.5,"on":true,"text":"你好","mood":"Alarmed","offset":[0,1,0],
        "tint":"#FF8000","steps":[1,2,3],"points":["P1","P2"],"recorder":"P2/Deep"}]}]})");
    // Scenes are loaded by bare name: "one" stands for scenes/one.scene.json in the content
    // folder.
    ASSERT_TRUE(SceneManager::loadSceneNow("one"));
    auto* t = GameObject::find("T")->getComponent<Typed>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 4);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_TRUE(t->on);
    EXPECT_EQ(t->text, "你好");
    EXPECT_EQ(t->mood, Mood::Alarmed);
    EXPECT_EQ(t->offset, Vec3(0, 1, 0));
    // The green part of #FF8000 is hex 80, which is 128 of 255, or about 0.502. Red and blue sit
    // at the ends of the range and would not show a wrong scale as well.
    EXPECT_NEAR(t->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(t->steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(t->points.size(), 2u);
    EXPECT_EQ(t->points[1]->name(), "P2");
    ASSERT_TRUE(t->recorder);
    EXPECT_EQ(t->recorder->gameObject().name(), "Deep");
    // The layer is written by name and stored as a number: "UI" is layer 5.
    EXPECT_EQ(t->gameObject().layer(), 5);
    EXPECT_EQ(t->gameObject().tag(), "Human");
    EXPECT_EQ(t->transform().position(), Vec3(1, 2, 3));
}

// One broken scene and what its error must say. The label also becomes part of the test's name, so
// labels have to stay distinct after their spaces are replaced.
struct BadContent {
    const char* label;
    // Only the pointer is kept, so the text must outlive the test run: a literal, or a string with
    // static lifetime such as kDeeplyNested.
    const char* json;
    std::vector<const char*> mustName;  // fragments the one message carries
};

// Takes the content folder and write() from Scenes and adds the parameter, so each case starts
// from an empty folder.
class ContentErrors : public Scenes, public ::testing::WithParamInterface<BadContent> {};

// Objects nested far deeper than any designer nests them.
std::string deeplyNested(int levels) {
    // Builds the opening and closing halves side by side, so the brackets always balance. With one
    // level the result is Victim, holding one N, holding Leaf; each further level puts another N
    // between Victim and Leaf.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name":"N","children":[)";
        close += "]}";
    }
    return R"({"objects":[{"name":"Victim","children":[)" + open + R"({"name":"Leaf"})" + close + "]}]}";
}
// Kept at namespace scope because its case below stores only the c_str() pointer. With 20000
// levels it is far beyond the limit of 64 named in the message, so the load has to stop at the
// limit and report it, not follow the nesting to its end.
const std::string kDeeplyNested = deeplyNested(20000);

TEST_P(ContentErrors, OneMessageNamesFileObjectAndField) {
    // A good scene is loaded first, so there is a current scene with an object in it that the
    // failed load could damage.
    write("scenes/first.scene.json", R"({"objects":[{"name":"Keeper"}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("first"));
    write("scenes/bad.scene.json", GetParam().json);
    // Cleared right before the load, so that the count of exactly one line covers this load alone.
    // A second message about the same mistake would fail the test too.
    Debug::clear();
    EXPECT_FALSE(SceneManager::loadSceneNow("bad"));
    ASSERT_EQ(Debug::lines().size(), 1u);
    const std::string line = Debug::lines()[0];
    EXPECT_NE(line.find("bad.scene.json"), std::string::npos) << line;
    // Fragments are looked for anywhere in the line and in no set order, so the wording around
    // them may change. The line is printed on failure to show what was said instead.
    for (const char* f : GetParam().mustName) EXPECT_NE(line.find(f), std::string::npos) << line << " / " << f;
    EXPECT_EQ(SceneManager::activeSceneName(), "first") << "a broken scene leaves the current one";
    EXPECT_NE(GameObject::find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::find("Victim"), nullptr) << "nothing half-built is left";
}

// Each case has one mistake in an object named Victim, or below it. The range cases pick values
// their field cannot hold: 1e20 and 4294967296 (2 to the 32nd) do not fit a 32-bit int, and 1e300
// is past the largest float, about 3.4e38. For a list, the message must name the element as well,
// as in "steps[1]".
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        BadContent{"unknown component", R"({"objects":[{"name":"Victim","children":[{"name":"Kid","components":[{"type":"NoSuchThing"}]}]}]})",
                   {"Victim/Kid", "NoSuchThing"}},
        BadContent{"unknown field", R"({"objects":[{"name":"Victim","components":[{"type":"Typed","cuont":3}]}]})",
                   {"Victim", "Typed", "cuont"}},
        BadContent{"wrong type", R"({"objects":[{"name":"Victim","components":[{"type":"Typed","count":"three"}]}]})",
                   {"Victim", "count", "whole number"}},
        BadContent{"bad enum", R"({"objects":[{"name":"Victim","components":[{"type":"Typed","mood":"Angry"}]}]})",
                   {"Victim", "mood", "Angry"}},
        BadContent{"dangling reference",
                   R"({"objects":[{"name":"Victim","components":[{"type":"Typed","points":["Nowhere"]}]}]})",
                   {"Victim", "points", "Nowhere"}},
        BadContent{"reference without the component",
                   R"({"objects":[{"name":"Victim","components":[{"type":"Typed","recorder":"Victim"}]}]})",
                   {"Victim", "recorder"}},
        BadContent{"unknown object key", R"({"objects":[{"name":"Victim","colour":1}]})", {"Victim", "colour"}},
        BadContent{"missing prefab", R"({"objects":[{"name":"Victim","prefab":"prefab/Gone"}]})",
                   {"Victim", "prefab/Gone"}},
        BadContent{"whole number too large", R"({"objects":[{"name":"Victim","components":[{"type":"Typed","count":1e20}]}]})",
                   {"Victim", "count", "out of range"}},
        BadContent{"integer too large", R"({"objects":[{"name":"Victim","components":[{"type":"Typed","steps":[1,4294967296]}]}]})",
                   {"Victim", "steps[1]", "out of range"}},
        BadContent{"float too large", R"({"objects":[{"name":"Victim","components":[{"type":"Typed","speed":1e300}]}]})",
                   {"Victim", "speed", "out of range"}},
        BadContent{"nested too deep", kDeeplyNested.c_str(), {"Victim/N/N", "nested more than 64"}}),
    [](const auto& info) {
        std::string s = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in such a name, so "bad enum"
        // becomes "bad_enum". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST_F(Scenes, APrefabThatIncludesItselfIsAContentError) {
    struct Case {
        const char* label;
        const char* prefab;
    };
    // The three ways back to Loop are a child placed from Loop itself, a "res:" reference that
    // needs Loop's own template, and a child placed from Other, which places Loop again. Unless
    // the loader notices a prefab that is still being loaded, each of them would go on without
    // end.
    for (const Case& c : {Case{"directly", R"({"name":"Loop","children":[{"prefab":"prefab/Loop"}]})"},
                          Case{"through a reference",
                               R"({"name":"Loop","components":[{"type":"Typed","points":["res:prefab/Loop"]}]})"},
                          Case{"through another prefab", R"({"name":"Loop","children":[{"prefab":"prefab/Other"}]})"}}) {
        SCOPED_TRACE(c.label);
        write("prefab/Loop.prefab.json", c.prefab);
        // Only the last case refers to Other; in the first two the file just lies there.
        write("prefab/Other.prefab.json", R"({"name":"Other","children":[{"prefab":"prefab/Loop"}]})");
        write("scenes/loop.scene.json", R"({"objects":[{"name":"Victim","prefab":"prefab/Loop"}]})");
        // The message is the same in all cases, so a line left from the previous one would satisfy
        // the check below.
        Debug::clear();
        EXPECT_FALSE(SceneManager::loadSceneNow("loop"));
        EXPECT_TRUE(Debug::contains("the prefab includes itself"));
        EXPECT_EQ(GameObject::find("Victim"), nullptr);
    }
}

TEST_F(Scenes, AListSetTwiceOnOnePrefabObjectKeepsTheSecondValue) {
    // "" and "." both name the prefab's root; the second list replaces the first.
    write("prefab/Holder.prefab.json",
          R"({"name":"Holder","components":[{"type":"Typed"}],"children":[{"name":"A"},{"name":"B"}]})");
    // References inside "set" start from the name the copy is placed under, H, and not from the
    // prefab's own name, Holder.
    write("scenes/twice.scene.json", R"({"objects":[{"name":"H","prefab":"prefab/Holder","set":{
        "":{"Typed":{"points":["H/A"]}},
        ".":{"Typed":{"points":["H/B","H/A","H/B","H/A","H/B","H/A","H/B","H/A","H/B"]}}}}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("twice"));
    auto* t = GameObject::find("H")->getComponent<Typed>();
    ASSERT_NE(t, nullptr);
    // The first list has one entry and the second nine, so the size shows that they were not
    // joined to make ten.
    ASSERT_EQ(t->points.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(t->points[i]);
        // The second list alternates and begins with B, so even places hold B and odd ones A. The
        // first list's H/A, if it were still written to place 0, would show up there at once.
        EXPECT_EQ(t->points[i]->name(), i % 2 ? "A" : "B");
    }
}

TEST_F(Scenes, MissingSceneIsOneClearLineAndNoChange) {
    write("scenes/here.scene.json", R"({"objects":[{"name":"Stay"}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("here"));
    Debug::clear();
    auto op = SceneManager::loadSceneAsync("level_999");
    frames(3);
    // A failed load also counts as done, so a caller that polls isDone() comes to an end and must
    // then ask failed() how it went.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(Debug::contains("level_999"));
    EXPECT_EQ(SceneManager::activeSceneName(), "here");
    EXPECT_NE(GameObject::find("Stay"), nullptr);
}

TEST_F(Scenes, AsyncLoadPolledPerFrameKeepsSurvivors) {
    write("scenes/a.scene.json", R"({"objects":[{"name":"OldThing"},{"name":"Music"}]})");
    write("scenes/b.scene.json", R"({"objects":[{"name":"NewThing","components":[{"type":"Recorder","label":"new"}]}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("a"));
    GameObject* music = GameObject::find("Music");
    // Marks Music alone to outlive the change of scene. OldThing comes from the same scene without
    // the mark and shows the difference.
    dontDestroyOnLoad(music);
    // A Ref, because the object is destroyed by the load; the Ref then turns false, where a plain
    // pointer would dangle.
    Ref<GameObject> old = GameObject::find("OldThing");
    std::vector<std::string> loadedNames;
    int token = 0;
    // The address of token serves as the key under which the handler is added and later removed.
    // The handler writes to a local vector, so it must be removed before this test returns.
    SceneManager::sceneLoaded().add(&token, [&](const std::string& n) { loadedNames.push_back(n); });

    auto op = SceneManager::loadSceneAsync("b");
    std::vector<float> progress;
    int polls = 0;
    // Progress is read before each frame, so the list begins with the value before any work was
    // done. The limit of 10 makes a load that never finishes fail the checks below instead of
    // hanging the test.
    while (!op->isDone() && polls < 10) {
        progress.push_back(op->progress());
        frames(1);
        ++polls;
    }
    SceneManager::sceneLoaded().remove(&token);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_GE(polls, 2) << "loading spans frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(old) << "the old scene's objects are destroyed";
    EXPECT_EQ(GameObject::find("Music"), music) << "survivors stay";
    EXPECT_NE(GameObject::find("NewThing"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "b");
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"b"}));
    // The load is done, but the new object's start is only looked for after one more frame.
    frames(1);
    EXPECT_NE(std::find(test::journal().begin(), test::journal().end(), "start new"), test::journal().end());
}

TEST_F(Scenes, ActivationWaitsWhileNotAllowed) {
    write("scenes/a.scene.json", R"({"objects":[]})");
    write("scenes/b.scene.json", R"({"objects":[{"name":"B"}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("a"));
    auto op = SceneManager::loadSceneAsync("b");
    // Set before the first frame runs, so the load cannot activate before it is held.
    op->allowSceneActivation = false;
    frames(5);
    EXPECT_FALSE(op->isDone());
    // A held load stops at 0.9, however many frames pass; the last tenth belongs to the
    // activation. A caller that waits for 1.0 before allowing activation would wait forever.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::find("B"), nullptr);
}

// A load held back and then given up builds nothing, and the loads queued
// behind it go on; giving up one that is done already changes nothing.
TEST_F(Scenes, AnAbandonedLoadBuildsNothingAndLetsTheNextOneThrough) {
    write("scenes/a.scene.json", R"({"objects":[{"name":"A"}]})");
    write("scenes/b.scene.json", R"({"objects":[{"name":"B"}]})");
    write("scenes/c.scene.json", R"({"objects":[{"name":"C"}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("a"));
    auto held = SceneManager::loadSceneAsync("b");
    held->allowSceneActivation = false;
    // Gives the held load time to get going before the second one is queued behind it.
    frames(2);
    auto next = SceneManager::loadSceneAsync("c");
    frames(3);
    EXPECT_FALSE(next->isDone()) << "queued behind the held load";
    SceneManager::abandon(held);
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(held->failed());
    // Allowing activation after the load was given up must not bring it back: B is still not found
    // after three more frames.
    held->allowSceneActivation = true;
    frames(3);
    EXPECT_TRUE(next->isDone());
    EXPECT_FALSE(next->failed());
    EXPECT_EQ(SceneManager::activeSceneName(), "c");
    EXPECT_EQ(GameObject::find("B"), nullptr) << "never built";
    ASSERT_NE(GameObject::find("C"), nullptr);
    // By now this load has finished and its scene is the current one, so giving it up may neither
    // mark it failed nor remove C.
    SceneManager::abandon(next);
    EXPECT_FALSE(next->failed()) << "a finished load stays as it ended";
    EXPECT_NE(GameObject::find("C"), nullptr);
}

// The load's work falls on two frame ends: the first takes the parsed file
// and loads the templates of the prefabs it places (nothing of the scene is
// built or awoken yet); the second builds and activates, in the same order
// as a load at once.
TEST_F(Scenes, AsyncLoadLoadsTemplatesOnOneFrameEndAndBuildsOnTheNext) {
    // Guard places Hat, and the scene places Guard twice, once below another object. Loading ahead
    // must therefore find prefabs inside children and inside other prefabs, and end up with two
    // templates, not one for each placing.
    write("prefab/Guard.prefab.json", R"({"name":"Guard","components":[{"type":"Recorder","label":"guard"}],
        "children":[{"name":"Hat","prefab":"prefab/Hat"}]})");
    write("prefab/Hat.prefab.json", R"({"name":"Hat","components":[{"type":"Recorder","label":"hat"}]})");
    write("scenes/a.scene.json", R"({"objects":[]})");
    write("scenes/b.scene.json", R"({"objects":[{"name":"First","components":[{"type":"Recorder","label":"first"}]},
        {"name":"Post","children":[{"prefab":"prefab/Guard","name":"G1"}]},{"prefab":"prefab/Guard","name":"G2"}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("b"));
    // A copy, since the journal is cleared before the second load. It holds what loading b at once
    // recorded and is the order the asynchronous load has to match.
    const std::vector<std::string> atOnce = test::journal();
    ASSERT_TRUE(SceneManager::loadSceneNow("a"));
    // The first load of b has already loaded both templates. Starting from a fresh world makes the
    // asynchronous load fetch them itself; otherwise the check of loadedPrefabs() could pass
    // without it doing anything.
    World::get().reset();
    Resources::setContentDir(content_);
    ASSERT_TRUE(SceneManager::loadSceneNow("a"));
    // Removes what the loads and the reset above recorded, so that the journal can be checked for
    // being empty after the first frame.
    test::journal().clear();

    auto op = SceneManager::loadSceneAsync("b");
    frames(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(Resources::loadedPrefabs(), (std::set<std::string>{"prefab/Guard", "prefab/Hat"}));
    EXPECT_EQ(GameObject::find("First"), nullptr) << "nothing built yet";
    EXPECT_TRUE(test::journal().empty()) << "templates wake nothing";
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    // Neither journal covers a frame after its build, so what is compared is the recording made
    // while building and activating.
    EXPECT_EQ(test::journal(), atOnce);
    ASSERT_NE(GameObject::find("G2"), nullptr);
    EXPECT_NE(GameObject::find("G2")->findChild("Hat"), nullptr);
}

// A template that cannot be loaded ahead says why once, and the scene's own
// line names it, as a load at once does; the current scene stays.
TEST_F(Scenes, AsyncLoadOfASceneWithABrokenPrefabLogsEachLineOnce) {
    write("prefab/Broken.prefab.json", R"({"name":"Broken","components":[{"type":"NoSuchThing"}]})");
    write("prefab/Fine.prefab.json", R"({"name":"Fine"})");
    write("scenes/here.scene.json", R"({"objects":[{"name":"Stay"}]})");
    // The order matters: a prefab that loads, then one with an unknown component, then one without
    // a file. The last is never reached, so it must not be mentioned in the log.
    write("scenes/b.scene.json", R"({"objects":[{"prefab":"prefab/Fine"},{"prefab":"prefab/Broken"},
        {"prefab":"prefab/NotThere"}]})");
    Debug::clear();
    ASSERT_FALSE(SceneManager::loadSceneNow("b"));
    // The lines of the load at once are the model for the asynchronous one: same lines, same
    // order, no extra ones from loading ahead.
    const std::vector<std::string> atOnce = Debug::lines();
    ASSERT_TRUE(SceneManager::loadSceneNow("here"));
    Debug::clear();
    auto op = SceneManager::loadSceneAsync("b");
    frames(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // The broken prefab has failed once already in this test. It has to be tried and reported
    // again, or its own line would be absent from the second log.
    EXPECT_EQ(Debug::lines(), atOnce);
    EXPECT_EQ(Debug::count("NoSuchThing"), 1u) << "the prefab's own line";
    EXPECT_EQ(Debug::count("no prefab 'prefab/Broken'"), 1u) << "the scene's line";
    EXPECT_EQ(Debug::count("NotThere"), 0u) << "the build stops at the first broken prefab";
    EXPECT_EQ(SceneManager::activeSceneName(), "here");
    EXPECT_NE(GameObject::find("Stay"), nullptr);
}

TEST_F(Scenes, PrefabsWithOverridesAndResourcePaths) {
    // "recorder":"Hat" is a path from the prefab's root, so it has to be resolved again for each
    // copy. The check on parentObject() below fails if a copy's reference still leads to the
    // template's Hat.
    write("prefab/Guard.prefab.json", R"({"name":"Guard","components":[{"type":"Typed","count":1,"recorder":"Hat"}],
        "children":[{"name":"Hat","components":[{"type":"Recorder","label":"hat"}]}]})");
    // Only G1 has an override. G2, placed after it from the same prefab, must still read the count
    // of 1, which shows that the override went to the copy and not to the template.
    write("scenes/p.scene.json", R"({"objects":[
        {"prefab":"prefab/Guard","name":"G1","position":[5,0,0],"set":{".":{"Typed":{"count":7}}}},
        {"prefab":"prefab/Guard","name":"G2"},
        {"name":"Spawner","components":[{"type":"Typed","points":["res:prefab/Guard"]}]}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("p"));
    GameObject* g1 = GameObject::find("G1");
    GameObject* g2 = GameObject::find("G2");
    ASSERT_TRUE(g1 && g2);
    EXPECT_EQ(g1->getComponent<Typed>()->count, 7);
    EXPECT_EQ(g2->getComponent<Typed>()->count, 1);
    EXPECT_EQ(g1->transform().position(), Vec3(5, 0, 0));
    EXPECT_EQ(g1->getComponent<Typed>()->recorder->gameObject().parentObject(), g1) << "each copy points at its own hat";
    // The "res:" entry leads to the template itself, which is an asset and no part of the scene; a
    // copy for the scene has to be made with instantiate().
    GameObject* tmpl = GameObject::find("Spawner")->getComponent<Typed>()->points[0].get();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->isAsset());
    EXPECT_EQ(tmpl, Resources::loadPrefab("prefab/Guard")) << "templates are cached";
    GameObject* spawned = instantiate(*tmpl);
    EXPECT_TRUE(spawned->activeInHierarchy());
    EXPECT_FALSE(spawned->isAsset());
}

// A placed prefab can switch one of its parts' components off (or back on),
// with or without other fields; a switch that is not a flag is an error.
TEST_F(Scenes, AnOverrideSwitchesAComponentOnOrOff) {
    // The last three values are what the placed Bulb must show after loading; they are not looked
    // at when loads is false.
    struct Case {
        const char* label;
        const char* set;
        bool loads;
        bool typedOn;
        bool recorderOn;
        int count;
    };
    // Typed starts on, the recorder off.
    write("prefab/Lamp.prefab.json", R"({"name":"Lamp","children":[{"name":"Bulb","components":[
        {"type":"Typed","count":1},{"type":"Recorder","label":"bulb","enabled":false}]}]})");
    // Each row names one component and leaves the other alone, so it also shows that a switch does
    // not spill over: turning the Recorder on leaves Typed on and its count at 1.
    for (const Case& c : {Case{"off", R"({"Bulb":{"Typed":{"enabled":false}}})", true, false, false, 1},
                          Case{"off with a field", R"({"Bulb":{"Typed":{"enabled":false,"count":4}}})", true, false,
                               false, 4},
                          Case{"left as it is", R"({"Bulb":{"Typed":{"count":2}}})", true, true, false, 2},
                          Case{"on again", R"({"Bulb":{"Recorder":{"enabled":true}}})", true, true, true, 1},
                          Case{"not a flag", R"({"Bulb":{"Typed":{"enabled":"no"}}})", false, false, false, 0}}) {
        SCOPED_TRACE(c.label);
        // The same scene file is rewritten for each row with that row's text as the value of
        // "set", so c.set must be a complete JSON object.
        write("scenes/lamp.scene.json",
              std::string(R"({"objects":[{"name":"L","prefab":"prefab/Lamp","set":)") + c.set + "}]}");
        // A fresh world for each row keeps the previous row's L and Bulb from being found, above
        // all in the row whose load must fail.
        World::get().reset();
        ASSERT_EQ(SceneManager::loadSceneNow("lamp"), c.loads);
        if (!c.loads) {
            EXPECT_EQ(GameObject::find("L"), nullptr);
            continue;
        }
        // Must find the placed copy and not the template's Bulb, as the override is expected on
        // this object.
        GameObject* bulb = GameObject::find("Bulb");
        ASSERT_NE(bulb, nullptr);
        EXPECT_EQ(bulb->getComponent<Typed>()->count, c.count);
        EXPECT_EQ(bulb->getComponent<Typed>()->enabled(), c.typedOn);
        EXPECT_EQ(bulb->getComponent<test::Recorder>()->enabled(), c.recorderOn);
    }
    // The template keeps its parts as it declares them.
    GameObject* tmpl = Resources::loadPrefab("prefab/Lamp");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->findChild("Bulb")->getComponent<Typed>()->enabled());
}

TEST_F(Scenes, ResourcePathsMayNotLeaveTheContentFolder) {
    // One path for each refused form: a step to the parent, a leading slash, an empty part, a "."
    // part, a backslash and the empty path. Folders joined by single slashes are accepted.
    for (const char* p : {"../etc/passwd", "/etc/passwd", "a//b", "a/./b", "a\\b", ""})
        EXPECT_FALSE(Resources::isSafePath(p)) << p;
    EXPECT_TRUE(Resources::isSafePath("sound/Explosions/Explosion"));
    // A refused path gives an empty optional, so the caller has to check it before using the text.
    EXPECT_FALSE(Resources::loadText("../secret").has_value());
    EXPECT_FALSE(SceneManager::loadSceneNow("../scenes/x"));
}

}  // namespace
