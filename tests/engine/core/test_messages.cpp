// sendMessage calls the method on the components the object had when the
// message came: ones a handler adds wait for the next message, ones a handler
// destroys are passed over, and a message sent from inside a handler (to the
// same object or another) runs whole before the outer one goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace test {

// One list for all listeners, so its order shows how nested messages interleave.
std::vector<std::string>& messageLog() {
    static std::vector<std::string> log;
    return log;
}

class Listener : public eng::Component {
public:
    std::string label;
    // What the handler does to the world after it has logged.
    std::function<void(Listener&)> then;
    void ping() {
        messageLog().push_back(label);
        // The action is moved into a local because it may destroy this listener, and the member
        // with it, while it is still running.
        auto act = std::move(then);
        // Cleared before the call, since the action may message its own object and enter ping
        // again; otherwise it would repeat itself without end. The explicit null is needed because
        // a moved-from std::function has an unspecified value.
        then = nullptr;  // once
        // Nothing may touch the members after this call: the listener may be gone by then.
        if (act) act(*this);
    }
};
// Registers the method under the name that sendMessage looks for.
ENG_COMPONENT(Listener) { t.method("ping", &Listener::ping); }

}  // namespace test

namespace {

using test::Listener;
using test::messageLog;

// Returns the listener so that a case can hang an action on it in the same line.
Listener& listen(eng::GameObject& go, const std::string& label) {
    auto* l = go.addComponent<Listener>();
    l->label = label;
    return *l;
}

class Messages : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        messageLog().clear();
        go_ = eng::createObject("Target");
        other_ = eng::createObject("Other");
    }
    eng::GameObject* go_ = nullptr;
    eng::GameObject* other_ = nullptr;
};

TEST_F(Messages, HandlersThatChangeTheComponentListSeeTheListAsTheMessageFoundIt) {
    struct Case {
        const char* name;
        std::function<void(eng::GameObject& go, eng::GameObject& other)> arrange;
        std::vector<std::string> first;   // the log of the first message
        std::vector<std::string> second;  // and of a second one after it
    };
    const std::vector<Case> cases = {
        {"nobody changes anything",
         [](eng::GameObject& go, eng::GameObject&) {
             listen(go, "a");
             listen(go, "b");
         },
         {"a", "b"}, {"a", "b"}},
        {"a handler adds a listener: it hears the next message",
         [](eng::GameObject& go, eng::GameObject&) {
             listen(go, "a").then = [](Listener& self) { listen(self.gameObject(), "added"); };
             listen(go, "b");
         },
         {"a", "b"}, {"a", "b", "added"}},
        {"a handler destroys a later listener: it is passed over",
         [](eng::GameObject& go, eng::GameObject&) {
             Listener& a = listen(go, "a");
             Listener& b = listen(go, "b");
             listen(go, "c");
             // Captures the component itself, which lives in the world, so the reference stays
             // valid after the arranging function has returned.
             a.then = [&b](Listener&) { eng::destroyImmediate(&b); };
         },
         {"a", "c"}, {"a", "c"}},
        {"a handler destroys itself: the rest still hear it",
         [](eng::GameObject& go, eng::GameObject&) {
             listen(go, "a").then = [](Listener& self) { eng::destroyImmediate(&self); };
             listen(go, "b");
         },
         {"a", "b"}, {"b"}},
        {"a handler destroys its object: nobody after it hears",
         [](eng::GameObject& go, eng::GameObject&) {
             // The object dies while its message is being delivered, so b is never called; the
             // second log is empty because no object is left to send to.
             listen(go, "a").then = [](Listener& self) { eng::destroyImmediate(&self.gameObject()); };
             listen(go, "b");
         },
         {"a"}, {}},
        {"a handler messages another object in between",
         [](eng::GameObject& go, eng::GameObject& other) {
             listen(other, "x");
             listen(other, "y");
             listen(go, "a").then = [&other](Listener&) { eng::sendMessage(other, "ping"); };
             listen(go, "b");
         },
         {"a", "x", "y", "b"}, {"a", "b"}},
        {"a handler messages its own object, which grows meanwhile",
         [](eng::GameObject& go, eng::GameObject&) {
             // The outer message logs a, then the inner one runs over the grown list as a, b,
             // late, and the outer goes on with b alone, as "late" joined after it began. That
             // gives a, a, b, late, b.
             listen(go, "a").then = [](Listener& self) {
                 listen(self.gameObject(), "late");
                 eng::sendMessage(self.gameObject(), "ping");
             };
             listen(go, "b");
         },
         {"a", "a", "b", "late", "b"}, {"a", "b", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's objects go with this reset, so the case makes its own below and does not
        // use go_ or other_.
        eng::World::get().reset();
        messageLog().clear();
        eng::GameObject* go = eng::createObject("Target");
        eng::GameObject* other = eng::createObject("Other");
        c.arrange(*go, *other);
        // A weak reference, because a case may destroy the object and the raw pointer could not
        // tell.
        eng::Ref<eng::GameObject> kept(go);
        // True is expected even where the handler destroys its own object: one listener was
        // reached.
        EXPECT_TRUE(eng::sendMessage(*go, "ping"));
        EXPECT_EQ(messageLog(), c.first);
        messageLog().clear();
        if (eng::GameObject* still = kept.get()) eng::sendMessage(*still, "ping");
        EXPECT_EQ(messageLog(), c.second);
    }
}

TEST_F(Messages, AMethodNobodyHasIsNotHandled) {
    listen(*go_, "a");
    EXPECT_FALSE(eng::sendMessage(*go_, "noSuchMethod"));
    // The method name is known here, but this object has no listener to receive it.
    EXPECT_FALSE(eng::sendMessage(*other_, "ping"));
    EXPECT_TRUE(messageLog().empty());
}

}  // namespace
