#pragma once
// What the three notice windows share: one instance for the run, kept
// across scene loads, an OK button bound at start.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace notice {

// Makes `self` the instance and keeps it alive across scene loads.
template <class T> void adopt(T* self) {
    T::instance = self;
    eng::dontDestroyOnLoad(&self->gameObject());
}

template <class T> void bindOk(T* self, void (T::*handler)()) {
    if (self->btnOk) self->btnOk->onClick.add(self, handler);
    else eng::Debug::logError(self->gameObject().name() + ": notice without an OK button");
}

template <class T> void release(T* self) {
    if (T::instance.get() == self) T::instance = nullptr;
}

}  // namespace notice
