#pragma once
// Multicast delegates with add and remove. Raising works on a snapshot, so a
// handler may remove itself or any other handler; removed handlers are not
// called afterwards, and handlers owned by a destroyed object are skipped.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // A member handler: removable by the same object and method.
    template <class C>
    void add(C* obj, void (C::*method)(Args...)) {
        Key k = makeKey(obj, method);
        addEntry(k, [obj, method](Args... a) { (obj->*method)(a...); }, ownerToken(obj));
    }
    template <class C>
    void remove(C* obj, void (C::*method)(Args...)) {
        removeKey(makeKey(obj, method));
    }
    // A free handler identified by a token of the caller's choosing.
    void add(const void* token, Fn fn) {
        Key k{};
        k.obj = token;
        addEntry(k, std::move(fn), {});
    }
    void remove(const void* token) {
        Key k{};
        k.obj = token;
        removeKey(k);
    }

    void operator()(Args... args) { raise(args...); }
    void raise(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->hasOwner && e->owner.expired()) continue;
            e->fn(args...);
        }
    }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

private:
    struct Key {
        const void* obj = nullptr;
        unsigned char method[16] = {};
        bool operator==(const Key& o) const { return obj == o.obj && std::memcmp(method, o.method, sizeof method) == 0; }
    };
    struct Entry {
        Key key;
        Fn fn;
        std::weak_ptr<void> owner;
        bool hasOwner = false;
        bool removed = false;
    };

    template <class C, class M>
    static Key makeKey(C* obj, M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        Key k{};
        k.obj = obj;
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    template <class C>
    static std::weak_ptr<void> ownerToken(C* obj) {
        if constexpr (requires { obj->lifeToken(); }) return obj->lifeToken();
        else return {};
    }
    void addEntry(const Key& k, Fn fn, std::weak_ptr<void> owner) {
        auto e = std::make_shared<Entry>();
        e->key = k;
        e->fn = std::move(fn);
        e->hasOwner = !owner.expired();
        e->owner = std::move(owner);
        entries_.push_back(std::move(e));
    }
    void removeKey(const Key& k) {
        // Like a delegate: the newest matching handler goes.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->key == k) {
                (*it)->removed = true;
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng
