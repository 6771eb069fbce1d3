#pragma once
// The enabled components of one type, in the order they were enabled, so
// the renderer and the effects step need not walk the whole world. A
// component adds itself in onEnable and leaves in onDisable and its destructor.
#include <algorithm>
#include <vector>

namespace eng {

template <class T> class ComponentList {
public:
    static void add(T* c) {
        auto& l = items();
        if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
    }
    static void remove(T* c) {
        auto& l = items();
        l.erase(std::remove(l.begin(), l.end(), c), l.end());
    }
    static std::vector<T*>& items() {
        // Never destroyed: the world's objects may outlive it at exit.
        static auto* list = new std::vector<T*>;
        return *list;
    }
};

}  // namespace eng
