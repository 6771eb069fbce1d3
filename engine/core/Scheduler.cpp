/*
 * Drives coroutine sequences from their start to the freeing of their frames. start() takes over a
 * task's frame and runs it to its first wait; suspendSequence notes which coroutine stopped and
 * when it may go on, and the frame and fixed phases resume it from there. Nested tasks share the
 * SequenceState of the outermost one, so a stop or an error ends the whole chain. While a resume
 * or a walk is in progress resumingDepth_ is above zero and compact() leaves the list alone, which
 * keeps indexes and references valid.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "engine/core/AsanPoison.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}
Task::~Task() {
    if (h_) h_.destroy();
}

// The child joins its parent's sequence and becomes current, so a later resume enters the child
// directly; returning its handle starts it at once.
std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    SequenceState* seq = parent.promise().seq;
    h_.promise().seq = seq;
    h_.promise().continuation = parent;
    if (seq) seq->current = h_;
    return h_;
}

// A finished child hands control back to the waiting parent. With no parent, or after a stop
// request, the chain ends here and the no-op handle returns control to run(), which frees the
// frames.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation && !(p.seq && p.seq->stopRequested)) {
        if (p.seq) p.seq->current = p.continuation;
        return p.continuation;
    }
    if (p.seq) p.seq->done = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::logError(std::string("sequence stopped by an error: ") + e.what());
    } catch (...) {
        Debug::logError("sequence stopped by an unknown error");
    }
    // The final awaiter sees this flag and does not resume the parent, which would otherwise go on
    // as if the child had succeeded.
    if (seq) seq->stopRequested = true;
}

namespace {
// Freed sequence frames by size, in steps of kFrameGrain bytes; larger frames
// go to the heap as usual. Kept for the program's life: their number is the
// most that were alive at once.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;
struct FreeFrame {
    FreeFrame* next;
};
struct FreeFrames {
    std::mutex lock;
    FreeFrame* heads[kFrameClasses] = {};
};
FreeFrames& freeFrames() {
    static FreeFrames* frames = new FreeFrames;  // never destroyed: frames are freed during exit too
    return *frames;
}
// Rounds up: 1 to 64 bytes give class 1, 65 gives 2, 2048 gives 32, and 2049 gives 33, which goes
// to the heap.
std::size_t frameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }
}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (c == 0 || c > kFrameClasses) return ::operator new(size);
    FreeFrames& f = freeFrames();
    {
        std::lock_guard<std::mutex> hold(f.lock);
        if (FreeFrame* frame = f.heads[c - 1]) {
            ASAN_UNPOISON_MEMORY_REGION(frame, c * kFrameGrain);
            f.heads[c - 1] = frame->next;
            return frame;
        }
    }
    // Allocates the full class size, since any later frame of this class may reuse the block.
    return ::operator new(c * kFrameGrain);
}

void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (c == 0 || c > kFrameClasses) {
        ::operator delete(p);
        return;
    }
    FreeFrames& f = freeFrames();
    std::lock_guard<std::mutex> hold(f.lock);
    auto* frame = static_cast<FreeFrame*>(p);
    // The link lies in the block's first bytes, which stay unpoisoned so operator new can read it.
    frame->next = f.heads[c - 1];
    f.heads[c - 1] = frame;
    // A sequence frame used after its end still shows up under the address sanitizer.
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(frame) + sizeof(FreeFrame), c * kFrameGrain - sizeof(FreeFrame));
}

void suspendSequence(Task::Handle h, WaitRequest request) {
    SequenceState* s = h.promise().seq;
    if (!s) return;
    s->current = h;
    const auto& c = Time::clock();
    // For the frame phase the earliest resume is the next frame, even with a zero delay; Frames
    // replaces this, so 3 frames asked at frame 10 gives 13.
    s->resumeFrame = c.frameCount + 1;
    switch (request.kind) {
        case WaitKind::ScaledTime: s->resumeAt = (c.inFixedStep ? c.fixedTime : c.time) + request.amount; break;
        case WaitKind::RealTime: s->resumeAt = c.unscaledTime + request.amount; break;
        case WaitKind::Frames: s->resumeFrame = c.frameCount + int64_t(request.amount); break;
        case WaitKind::FixedStep: s->resumeStep = World::get().scheduler().fixedStepIndex() + 1; break;
        default: break;
    }
    s->wait = std::move(request);
}

Scheduler::~Scheduler() { clear(); }

SequenceId Scheduler::start(Component* owner, Task task) {
    if (!task.valid()) return 0;
    std::unique_ptr<SequenceState> state;
    if (!spare_.empty()) {
        state = std::move(spare_.back());
        spare_.pop_back();
    } else {
        state = std::make_unique<SequenceState>();
    }
    state->id = nextId_++;
    state->owner = owner;
    if (owner) state->ownerToken = owner->lifeToken();
    state->root = task.release();
    state->root.promise().seq = state.get();
    state->current = state->root;
    SequenceState& s = *state;
    // Copied before run(), which may finish the sequence and clear its state for reuse.
    const SequenceId id = s.id;
    list_.push_back(std::move(state));
    run(s);  // runs at once up to its first wait; a sequence that ends there is freed
    return id;
}

void Scheduler::run(SequenceState& s) {
    if (s.done || s.stopRequested) return;
    s.running = true;
    // Cleared before the resume, because the coroutine sets its next wait during it.
    s.wait = {};
    ++resumingDepth_;
    s.current.resume();
    --resumingDepth_;
    s.running = false;
    if (s.done || s.stopRequested) finish(s);
}

void Scheduler::finish(SequenceState& s) {
    if (s.root) {
        // Destroying the root also frees nested tasks, as each Task held in a frame destroys its
        // own.
        s.root.destroy();
        s.root = {};
    }
    s.done = true;
    s.current = {};
    if (resumingDepth_ == 0) compact();
}

// finish() may compact the list, and a destroyed sequence may start another;
// so the list is walked by index and compacted only once the walk is over.
void Scheduler::stop(SequenceId id) {
    ++resumingDepth_;
    for (size_t i = 0; i < list_.size(); ++i) {
        auto& s = *list_[i];
        if (s.id != id || s.done) continue;
        s.stopRequested = true;
        // A sequence that is executing cannot have its frame destroyed under it; run() finishes it
        // once it suspends.
        if (!s.running) finish(s);
    }
    --resumingDepth_;
    compact();
}

void Scheduler::stopAll(const Component* owner) {
    ++resumingDepth_;
    for (size_t i = 0; i < list_.size(); ++i) {
        auto& s = *list_[i];
        if (s.owner != owner || s.done) continue;
        s.stopRequested = true;
        if (!s.running) finish(s);
    }
    --resumingDepth_;
    compact();
}

bool Scheduler::isRunning(SequenceId id) const {
    for (auto& s : list_)
        if (s->id == id) return !s->done && !s->stopRequested;
    return false;
}

void Scheduler::resumeFramePhase() {
    const auto& c = Time::clock();
    ++resumingDepth_;
    for (size_t i = 0; i < list_.size(); ++i) {
        SequenceState& s = *list_[i];
        if (s.done || s.running || s.stopRequested) continue;
        if (s.ownerToken.expired()) {
            // Only marked here; compact() destroys the frame after the walk.
            s.stopRequested = true;
            continue;
        }
        if (c.frameCount < s.resumeFrame) continue;
        bool ready = false;
        switch (s.wait.kind) {
            // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999 and
            // still satisfy a wait until 1.0.
            case WaitKind::ScaledTime: ready = c.time >= s.resumeAt - 1e-9; break;
            case WaitKind::RealTime: ready = c.unscaledTime >= s.resumeAt - 1e-9; break;
            case WaitKind::Frames: ready = true; break;
            case WaitKind::Condition: ready = !s.wait.condition || s.wait.condition(); break;
            case WaitKind::FixedStep: ready = false; break;
            case WaitKind::None: ready = true; break;
        }
        if (ready) run(s);
    }
    --resumingDepth_;
    compact();
}

void Scheduler::resumeFixedPhase() {
    ++resumingDepth_;
    for (size_t i = 0; i < list_.size(); ++i) {
        SequenceState& s = *list_[i];
        if (s.done || s.running || s.stopRequested) continue;
        // A wait made during step 5 has resumeStep 6, so it goes on only after the next
        // beginFixedStep().
        if (s.wait.kind != WaitKind::FixedStep || fixedStepIndex_ < s.resumeStep) continue;
        if (s.ownerToken.expired()) {
            s.stopRequested = true;
            continue;
        }
        run(s);
    }
    --resumingDepth_;
    compact();
}

void Scheduler::compact() {
    if (resumingDepth_ > 0) return;
    for (auto& s : list_)
        if (!s->done && s->stopRequested && !s->running) {
            if (s->root) s->root.destroy();
            s->root = {};
            s->done = true;
        }
    // Finished states are cleared (their waits' conditions let go) and kept for the next start.
    size_t kept = 0;
    // Live states slide down in start order: with the middle of three finished, the third moves
    // from index 2 to 1 and the list shrinks to two.
    for (size_t i = 0; i < list_.size(); ++i) {
        std::unique_ptr<SequenceState>& s = list_[i];
        if (s->done && !s->running) {
            *s = SequenceState{};
            spare_.push_back(std::move(s));
        } else {
            if (i != kept) list_[kept] = std::move(s);
            ++kept;
        }
    }
    list_.resize(kept);
}

size_t Scheduler::count() const {
    size_t n = 0;
    for (auto& s : list_)
        if (!s->done && !s->stopRequested) ++n;
    return n;
}

// nextId_ is left as it is, so ids handed out before never match a later sequence.
void Scheduler::clear() {
    for (auto& s : list_)
        if (s->root) {
            s->root.destroy();
            s->root = {};
        }
    list_.clear();
    spare_.clear();
}

}  // namespace eng
