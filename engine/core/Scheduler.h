/*
 * Holds the sequence records and the calls that drive them. beginFixedStep must come before
 * resumeFixedPhase, as fixed-step waits compare against the index it advances; resumeFramePhase
 * serves the other waits.
 */
#pragma once
// Runs the sequences of every component: resumes each when its wait is over.
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

namespace eng {

class Component;

struct SequenceState {
    SequenceId id = 0;
    Component* owner = nullptr;
    // Weak, so holding it keeps nothing alive; once it has expired, the sequence is stopped.
    std::weak_ptr<void> ownerToken;
    Task::Handle root;
    // The innermost coroutine, not owned here; root is the frame that gets destroyed.
    std::coroutine_handle<> current;
    WaitRequest wait;
    double resumeAt = 0;
    int64_t resumeFrame = 0;
    int64_t resumeStep = 0;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

class Scheduler {
public:
    ~Scheduler();
    SequenceId start(Component* owner, Task task);
    void stop(SequenceId id);
    void stopAll(const Component* owner);
    bool isRunning(SequenceId id) const;

    void resumeFramePhase();
    void resumeFixedPhase();
    void beginFixedStep() { ++fixedStepIndex_; }
    int64_t fixedStepIndex() const { return fixedStepIndex_; }
    size_t count() const;
    void clear();

private:
    void run(SequenceState& s);
    void finish(SequenceState& s);
    void compact();

    std::vector<std::unique_ptr<SequenceState>> list_;
    std::vector<std::unique_ptr<SequenceState>> spare_;  // finished states, cleared, for the next start
    // Starts at 1 because start() returns 0 for an invalid task.
    SequenceId nextId_ = 1;
    int64_t fixedStepIndex_ = 0;
    int resumingDepth_ = 0;
};

}  // namespace eng
