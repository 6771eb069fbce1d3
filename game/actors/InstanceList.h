#pragma once
// The living instances of one component class, kept by the class itself
// (added when made, removed when destroyed), so that whole-level questions
// ("every bandit still standing") read a short list instead of walking the
// scene with a type test on every component. Guarded: prefabs may be built
// off the main thread.
#include <algorithm>
#include <mutex>
#include <vector>

template <class T> class InstanceList {
public:
    void add(T* item) {
        std::lock_guard lock(mutex_);
        items_.push_back(item);
    }
    void remove(T* item) {
        std::lock_guard lock(mutex_);
        if (auto it = std::find(items_.begin(), items_.end(), item); it != items_.end()) items_.erase(it);
    }
    // Replaces `out` with the instances in the order they were made; `out`
    // keeps its storage from call to call.
    void copyTo(std::vector<T*>& out) const {
        std::lock_guard lock(mutex_);
        out.assign(items_.begin(), items_.end());
    }

private:
    mutable std::mutex mutex_;
    std::vector<T*> items_;
};
