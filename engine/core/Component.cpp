/*
 * Forwards a component's calls to its game object or to the world, whose scheduler runs sequences
 * with the component as owner. The forwarding accessors dereference go_, so they work only once
 * the component is attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name(); }
const std::string& Component::tag() const { return go_->tag(); }
bool Component::compareTag(const std::string& t) const { return go_->compareTag(t); }

void Component::setEnabled(bool e) { World::get().setEnabled(*this, e); }
bool Component::isActiveAndEnabled() const { return enabled_ && go_->activeInHierarchy() && !destroyed_; }

// go_ is tested first, so an unattached component gets the error with an empty name instead of a
// null dereference.
SequenceId Component::startSequence(Task task) {
    if (!go_ || !go_->activeInHierarchy() || destroyed_) {
        Debug::logError("Sequence couldn't be started because the game object '" + (go_ ? go_->name() : std::string()) +
                        "' is inactive");
        return 0;
    }
    return World::get().scheduler().start(this, std::move(task));
}
void Component::stopSequence(SequenceId id) { World::get().scheduler().stop(id); }
void Component::stopAllSequences() { World::get().scheduler().stopAll(this); }
bool Component::isSequenceRunning(SequenceId id) const { return World::get().scheduler().isRunning(id); }

// typeid on *this gives the most derived type, so the look-up is by the subclass.
std::string Component::typeName() const {
    const TypeInfo* t = TypeRegistry::find(typeid(*this));
    return t ? t->name : std::string();
}

}  // namespace eng
