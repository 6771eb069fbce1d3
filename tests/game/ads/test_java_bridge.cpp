// The Java bridge: classes by name, static calls and fields, messages back
// to scene objects on later frames.
#include "engine/core/Reflection.h"
#include "engine/platform/JavaBridge.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Receives messages sent by object and method name, and keeps their texts in order of arrival.
class Recorder : public Component {
public:
    std::vector<std::string> got;
    void onText(std::string s) { got.push_back(s); }
};

class FakeClass : public JavaClassImpl {
public:
    std::vector<JavaArgs> seen;
    std::optional<JavaValue> callStatic(const std::string& m, const JavaArgs& a) override {
        if (m == "echo") {
            seen.push_back(a);
            // Handing back the first argument lets a test choose the type of the answer, and so
            // check how the typed callStatic converts it.
            return a.empty() ? JavaValue{} : a[0];
        }
        if (m == "boom") throw std::runtime_error("java exception");
        return std::nullopt;
    }
    std::optional<JavaValue> getStatic(const std::string& f) override {
        if (f == "VERSION") return JavaValue(3);
        return std::nullopt;
    }
};

}  // namespace

// Messages find the method by the string given here. A name that is not registered, such as
// noSuchMethod, is logged and dropped.
ENG_COMPONENT(Recorder) { t.method("onText", &Recorder::onText); }

namespace {

class JavaBridgeTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The factory captures this fixture, so TearDown must unregister it before the fixture is
        // gone.
        JavaBridge::registerClass("test.Fake", [this] {
            auto f = std::make_shared<FakeClass>();
            // A plain pointer beside the shared one handed to the bridge. It is null until the
            // factory has run, so tests look the class up before they use it, and it is valid only
            // while the instance lives.
            fake = f.get();
            return f;
        });
    }
    void TearDown() override {
        JavaBridge::unregisterClass("test.Fake");
        EngineTest::TearDown();
    }
    FakeClass* fake = nullptr;
};

TEST_F(JavaBridgeTest, AnUnregisteredClassIsNotFoundAndItsCallsAnswerNothing) {
    JavaClass c = JavaBridge::findClass("com.example.Missing");
    EXPECT_FALSE(c);
    EXPECT_TRUE(Debug::contains("com.example.Missing: class not found"));
    // A class that was not found can still be called: the untyped call answers monostate and the
    // typed one its fallback, here 2.0.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c.callStatic("anything", {1})));
    EXPECT_EQ(c.callStatic<float>("GetDPI", {}, 2.0f), 2.0f);
}

TEST_F(JavaBridgeTest, StaticCallsPassArgumentsAndAnswerValues) {
    JavaClass c = JavaBridge::findClass("test.Fake");
    ASSERT_TRUE(c);
    // The fallback is empty, so getting "pos" proves that the answer came from the class.
    EXPECT_EQ(c.callStatic<std::string>("echo", {std::string("pos"), 7, 1.5f, true}, ""), "pos");
    ASSERT_EQ(fake->seen.size(), 1u);
    EXPECT_EQ(std::get<int>(fake->seen[0][1]), 7);
    EXPECT_EQ(std::get<float>(fake->seen[0][2]), 1.5f);
    EXPECT_TRUE(std::get<bool>(fake->seen[0][3]));
    // The wrong type falls back instead of throwing.
    EXPECT_EQ(c.callStatic<float>("echo", {std::string("x")}, 2.0f), 2.0f);
    EXPECT_EQ(std::get<int>(c.getStatic("VERSION")), 3);
}

TEST_F(JavaBridgeTest, UnknownMembersAndJavaExceptionsAreLoggedNotThrown) {
    JavaClass c = JavaBridge::findClass("test.Fake");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c.callStatic("nope")));
    EXPECT_TRUE(Debug::contains("test.Fake: no static method nope"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c.getStatic("NOPE")));
    EXPECT_TRUE(Debug::contains("test.Fake: no static field NOPE"));
    // The C++ exception stops inside the bridge, and its text goes to the log.
    EXPECT_NO_THROW(c.callStatic("boom"));
    EXPECT_TRUE(Debug::contains("java exception"));
}

TEST_F(JavaBridgeTest, OneInstancePerWorldUntilReset) {
    JavaBridge::findClass("test.Fake");
    FakeClass* first = fake;
    JavaBridge::findClass("test.Fake");
    // The second lookup reuses the instance, so whatever an implementation remembers lasts between
    // lookups.
    EXPECT_EQ(fake, first);
    World::get().reset();
    JavaBridge::findClass("test.Fake");
    EXPECT_NE(fake, nullptr);
    // The address is not compared with the first one, because a new object may be placed where the
    // old one was.
    EXPECT_EQ(fake->seen.size(), 0u);
}

TEST_F(JavaBridgeTest, MessagesArriveOnALaterFrameAfterTheirDelay) {
    auto* r = createObject("Receiver")->addComponent<Recorder>();
    JavaBridge::sendMessage("Receiver", "onText", "now");
    // Even a message without a delay waits for a later frame, so a callback never runs inside the
    // call that caused it.
    JavaBridge::deliverDue();  // same frame: not yet
    EXPECT_TRUE(r->got.empty());
    frames(1);
    ASSERT_EQ(r->got, std::vector<std::string>{"now"});

    // The delay is 0.5 seconds: after 0.4 nothing new has come, after 0.6 in total the message is
    // there.
    JavaBridge::sendMessage("Receiver", "onText", "later", 0.5f);
    seconds(0.4f);
    EXPECT_EQ(r->got.size(), 1u);
    seconds(0.2f);
    EXPECT_EQ(r->got.back(), "later");
}

TEST_F(JavaBridgeTest, MessagesForMissingObjectsOrMethodsAreDroppedWithALogLine) {
    createObject("Receiver")->addComponent<Recorder>();
    JavaBridge::sendMessage("Nobody", "onText", "x");
    JavaBridge::sendMessage("Receiver", "noSuchMethod", "x");
    frames(1);
    EXPECT_TRUE(Debug::contains("missing object 'Nobody'"));
    EXPECT_TRUE(Debug::contains("has no method noSuchMethod"));
    // Undeliverable messages leave the queue and are not tried again when a matching object
    // appears later.
    EXPECT_EQ(JavaBridge::pendingMessages(), 0u);
}

TEST_F(JavaBridgeTest, UiThreadTasksRunOnTheNextFrame) {
    int runs = 0;
    JavaBridge::runOnUiThread([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    frames(1);
    EXPECT_EQ(runs, 1);
    // The second frame shows that a task is removed once it has run.
    frames(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(JavaBridgeTest, ResetDropsPendingMessages) {
    auto* r = createObject("Receiver")->addComponent<Recorder>();
    JavaBridge::sendMessage("Receiver", "onText", "x", 1);
    JavaBridge::reset();
    // Twice the delay of the message, so it would have arrived by now had the reset kept it.
    seconds(2);
    EXPECT_TRUE(r->got.empty());
}

}  // namespace
