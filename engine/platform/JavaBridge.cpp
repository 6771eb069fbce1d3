/*
 * Keeps a registry of named class factories and two queues that are worked through once a frame.
 * findClass builds an instance on first use and hands out a handle that shares it; calls through
 * the handle turn a missing member or a standard exception into a log line and an empty value.
 * deliverDue first runs the queued tasks, then passes on the messages whose frame and time have
 * come. Everything lives in one static State without locks, so calls must not overlap across
 * threads.
 */
#include "engine/platform/JavaBridge.h"

#include <exception>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

struct PendingMessage {
    std::string object, method, text;
    // Frame number at sending; delivery needs a later one.
    int64_t frame;
    // Time on the unscaled clock, in seconds, before which the message stays queued.
    double due;
};

struct ClassEntry {
    JavaBridge::Factory factory;
    // Null until findClass needs it, and again after a reset.
    std::shared_ptr<JavaClassImpl> instance;
};

struct State {
    std::map<std::string, ClassEntry> classes;
    std::vector<PendingMessage> messages;
    std::vector<std::function<void()>> uiTasks;
};
State& st() {
    static State s;
    return s;
}

// Steps the message queue once a frame, after the components' updates.
class JavaBridgeSystem : public System {
public:
    int order() const override { return -100; }
    void update(float) override { JavaBridge::deliverDue(); }
    void reset() override { JavaBridge::reset(); }
};
ENG_REGISTER_SYSTEM(JavaBridgeSystem);

}  // namespace

// Strings gain quotes but no escapes, and a float prints six decimals, so 0.5 becomes 0.500000.
std::string describe(const JavaValue& v) {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(V{}, v);
}

JavaValue JavaClass::callStatic(const std::string& method, const JavaArgs& args) const {
    if (!impl_) {
        Debug::logError("Java call " + method + " without a class");
        return {};
    }
    try {
        // An empty optional means there is no such method. A method that answers with the empty
        // JavaValue did run, so that is returned without a log line.
        if (auto v = impl_->callStatic(method, args)) return *v;
        Debug::logError(name_ + ": no static method " + method);
    } catch (const std::exception& e) {
        Debug::logError(name_ + "." + method + " failed: " + e.what());
    }
    return {};
}

JavaValue JavaClass::getStatic(const std::string& field) const {
    if (!impl_) {
        Debug::logError("Java field " + field + " without a class");
        return {};
    }
    try {
        if (auto v = impl_->getStatic(field)) return *v;
        Debug::logError(name_ + ": no static field " + field);
    } catch (const std::exception& e) {
        Debug::logError(name_ + "." + field + " failed: " + e.what());
    }
    return {};
}

// Registering a name again replaces the factory and forgets the instance; handles given out
// earlier keep the old instance alive.
void JavaBridge::registerClass(const std::string& name, Factory factory) {
    st().classes[name] = ClassEntry{std::move(factory), nullptr};
}

void JavaBridge::unregisterClass(const std::string& name) { st().classes.erase(name); }

bool JavaBridge::hasClass(const std::string& name) { return st().classes.count(name) != 0; }

JavaClass JavaBridge::findClass(const std::string& name) {
    auto it = st().classes.find(name);
    if (it == st().classes.end() || !it->second.factory) {
        Debug::logError(name + ": class not found");
        return {};
    }
    // A null result is not remembered as a failure: the next look-up runs the factory again.
    if (!it->second.instance) it->second.instance = it->second.factory();
    if (!it->second.instance) {
        Debug::logError(name + ": class not found");
        return {};
    }
    return JavaClass(name, it->second.instance);
}

void JavaBridge::runOnUiThread(std::function<void()> task) {
    if (task) st().uiTasks.push_back(std::move(task));
}

void JavaBridge::sendMessage(const std::string& objectName, const std::string& method, const std::string& text,
                             float delaySeconds) {
    double now = Time::clock().unscaledTime;
    // A negative delay counts as zero, but the frame number still holds the message back until a
    // later frame.
    st().messages.push_back({objectName, method, text, Time::frameCount(), now + double(std::max(0.0f, delaySeconds))});
}

size_t JavaBridge::pendingMessages() { return st().messages.size(); }

void JavaBridge::deliverDue() {
    // Tasks are taken out before they run, so one queued by a running task waits for the next call
    // instead of growing the vector being walked.
    auto tasks = std::move(st().uiTasks);
    st().uiTasks.clear();
    for (auto& t : tasks) {
        try {
            t();
        } catch (const std::exception& e) {
            Debug::logError(std::string("UI thread task failed: ") + e.what());
        }
    }

    int64_t frame = Time::frameCount();
    // The microsecond of slack lets a message through when rounding leaves the clock just short of
    // its due time.
    double now = Time::clock().unscaledTime + 1e-6;
    std::vector<PendingMessage> due;
    auto& q = st().messages;
    for (auto it = q.begin(); it != q.end();) {
        // A message sent in frame 10 at time 5.0 with a delay of 0.5 needs frame 11 or later and a
        // clock of about 5.5. Messages ready together go out in the order they were queued, not by
        // due time.
        if (it->frame < frame && it->due <= now) {
            due.push_back(std::move(*it));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    // A handler may queue further messages; they wait for a later frame.
    for (auto& m : due) {
        // The name is looked up now and not at sending, so an object created in between can
        // receive the message.
        GameObject* target = GameObject::find(m.object);
        if (!target) {
            Debug::logError("Java message " + m.method + " for missing object '" + m.object + "' dropped");
            continue;
        }
        try {
            if (!eng::sendMessage(*target, m.method, m.text))
                Debug::logError("Java message: '" + m.object + "' has no method " + m.method);
        } catch (const std::exception& e) {
            Debug::logError("Java message " + m.method + " failed: " + e.what());
        }
    }
}

void JavaBridge::reset() {
    st().messages.clear();
    st().uiTasks.clear();
    // The factories stay registered, so the next findClass builds a fresh instance.
    for (auto& [name, entry] : st().classes) entry.instance.reset();
}

}  // namespace eng
