#pragma once
// Base of everything that lives in the world and can be destroyed: game
// objects and components. Each carries a life token; weak references watch
// it and read empty once the object is gone.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t instanceId() const { return id_; }
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<void> lifeToken() const { return token_; }

protected:
    // Called once when the object is destroyed; weak references read empty after it.
    void expire() { token_.reset(); }

private:
    std::shared_ptr<void> token_;
    uint64_t id_;
};

}  // namespace eng
