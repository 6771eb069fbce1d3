#pragma once
// The bridge to the phone's Java classes: call a static method of a named
// class, read a static field, run a task on the UI thread, and deliver text
// messages back to a named method of a named scene object on a later frame.
//
// A phone build puts JNI behind this interface. The desktop build registers
// stand-ins for the classes the game calls (the publisher's SDK); a class
// nobody registered answers "class not found", as it does on a phone
// without the library, and the game has to cope with that.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using JavaValue = std::variant<std::monostate, std::string, int, float, bool>;
using JavaArgs = std::vector<JavaValue>;

std::string describe(const JavaValue& v);

// What stands behind one Java class on this platform.
class JavaClassImpl {
public:
    virtual ~JavaClassImpl() = default;
    // nullopt when the class has no such static method.
    virtual std::optional<JavaValue> callStatic(const std::string& method, const JavaArgs& args) = 0;
    // nullopt when the class has no such static field.
    virtual std::optional<JavaValue> getStatic(const std::string& /*field*/) { return std::nullopt; }
};

// A handle to a class found through the bridge; empty when it was not found.
class JavaClass {
public:
    JavaClass() = default;
    JavaClass(std::string name, std::shared_ptr<JavaClassImpl> impl) : name_(std::move(name)), impl_(std::move(impl)) {}

    explicit operator bool() const { return impl_ != nullptr; }
    const std::string& name() const { return name_; }

    // An empty value (and a log line) when the handle is empty or the
    // method does not exist; never throws.
    JavaValue callStatic(const std::string& method, const JavaArgs& args = {}) const;
    JavaValue getStatic(const std::string& field) const;
    // The answer as T, or `fallback` when it is missing or of another type.
    template <class T> T callStatic(const std::string& method, const JavaArgs& args, T fallback) const {
        JavaValue v = callStatic(method, args);
        if (auto p = std::get_if<T>(&v)) return *p;
        return fallback;
    }

private:
    std::string name_;
    std::shared_ptr<JavaClassImpl> impl_;
};

class JavaBridge {
public:
    using Factory = std::function<std::shared_ptr<JavaClassImpl>()>;

    // The factory runs on the first lookup after registration or a world reset.
    static void registerClass(const std::string& name, Factory factory);
    static void unregisterClass(const std::string& name);
    static bool hasClass(const std::string& name);
    // The class, or an empty handle and the log line "<name>: class not found".
    static JavaClass findClass(const std::string& name);

    // Desktop: runs at the start of the next frame's message delivery.
    static void runOnUiThread(std::function<void()> task);

    // Delivers `text` to `method` of the active scene object named
    // `objectName` (eng::sendMessage) on a later frame, once `delaySeconds`
    // of real time have passed.
    static void sendMessage(const std::string& objectName, const std::string& method, const std::string& text,
                            float delaySeconds = 0);
    static size_t pendingMessages();

    // Called once a frame by the engine; tests may call it too.
    static void deliverDue();
    // Drops pending messages and tasks and the created class instances.
    static void reset();
};

}  // namespace eng
