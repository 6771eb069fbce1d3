// Multicast events: add, remove, and changes while raising.
#include "engine/core/Event.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Handlers that count their calls and may change the event while it is being raised. ev is needed
// by removeSelf and removeOther, and other by removeOther alone, so set them before raising.
struct Listener {
    Event<>* ev = nullptr;
    Listener* other = nullptr;
    int calls = 0;
    void onFire() { ++calls; }
    void removeSelf() {
        ++calls;
        ev->remove(this, &Listener::removeSelf);
    }
    void removeOther() {
        ++calls;
        ev->remove(other, &Listener::onFire);
    }
};

TEST(Events, AddRemoveByObjectAndMethod) {
    Event<> ev;
    Listener a, b;
    ev.add(&a, &Listener::onFire);
    ev.add(&b, &Listener::onFire);
    ev();
    ev.remove(&a, &Listener::onFire);
    ev();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);
    ev.remove(&a, &Listener::onFire);  // removing what is not there is harmless
    EXPECT_EQ(ev.size(), 1u);
}

// Two raises are needed: a runs in the first and is gone by the second, while b, placed after it,
// must not be skipped when the list changes.
TEST(Events, AHandlerMayRemoveItselfWhileRaised) {
    Event<> ev;
    Listener a, b;
    a.ev = &ev;
    ev.add(&a, &Listener::removeSelf);
    ev.add(&b, &Listener::onFire);
    ev();
    ev();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2) << "the others still run";
}

TEST(Events, AHandlerRemovedByAnotherDuringRaiseIsNotCalled) {
    Event<> ev;
    Listener a, b;
    a.ev = &ev;
    a.other = &b;
    // Order matters: a is added first, so it runs first and takes b out before b's turn comes.
    ev.add(&a, &Listener::removeOther);
    ev.add(&b, &Listener::onFire);
    ev();
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(ev.size(), 1u);
}

// A real component, so the event can tell that its owner has been destroyed; the plain Listener
// above has no such link.
class Subscriber : public Component {
public:
    int calls = 0;
    void onFire() { ++calls; }
};

class EventOwners : public test::EngineTest {};

TEST_F(EventOwners, HandlersOfDestroyedComponentsAreSkipped) {
    Event<> ev;
    auto* s = createObject("s")->addComponent<Subscriber>();
    ev.add(s, &Subscriber::onFire);
    ev();
    EXPECT_EQ(s->calls, 1);
    destroyImmediate(&s->gameObject());
    ev();  // would touch freed memory if called
    SUCCEED();
}

TEST(Events, ArgumentsReachTheHandlers) {
    Event<int, const std::string&> ev;
    int sum = 0;
    std::string last;
    int token = 0;
    // A lambda cannot be named again for removal, so the address of token serves as its key.
    // Removing by that key alone empties the event.
    ev.add(&token, [&](int v, const std::string& s) {
        sum += v;
        last = s;
    });
    ev(3, "a");
    ev(4, "b");
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(last, "b");
    ev.remove(&token);
    EXPECT_TRUE(ev.empty());
}

}  // namespace
