/*
 * Puts together small scene objects that tests then run through the engine's physics. A box or
 * ball comes back as an object with a collider and no body, so it stays static until it is handed
 * to the body builder. The returned pointers let a test tune the object or body before the first
 * step. A listener component turns the callbacks it receives into lines of text and copies, which
 * a test compares once time has passed.
 */
#pragma once
// Small builders for physics tests: objects with one collider, optionally a body.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace test {

inline eng::GameObject* box(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size = eng::Vec3(1),
                            eng::Transform* parent = nullptr) {
    eng::GameObject* go = eng::createObject(name, parent);
    go->transform().setPosition(pos);
    go->addComponent<eng::BoxCollider>()->size = size;
    return go;
}

inline eng::GameObject* ball(const std::string& name, const eng::Vec3& pos, float radius = 0.5f) {
    eng::GameObject* go = eng::createObject(name);
    go->transform().setPosition(pos);
    go->addComponent<eng::SphereCollider>()->radius = radius;
    return go;
}

inline eng::Rigidbody* body(eng::GameObject* go, float mass = 1, bool gravity = true) {
    auto* rb = go->addComponent<eng::Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    return rb;
}

// Writes down every contact hook it hears, by the other object's name.
class ContactLog : public eng::Component {
public:
    std::vector<std::string> events;
    std::vector<eng::Collision> collisions;
    void onTriggerEnter(eng::Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void onTriggerExit(eng::Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
    void onCollisionEnter(const eng::Collision& c) override {
        // An empty reference to the other object is logged as "?" instead of being followed.
        events.push_back("hit " + (c.gameObject ? c.gameObject->name() : std::string("?")));
        collisions.push_back(c);
    }
};

}  // namespace test
