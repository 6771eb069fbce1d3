#pragma once
// Enum names for content files, values 0..n-1 in order, without the JSON
// reader: a header that declares an enum field names it here, and only the
// file that registers the component pulls in engine/core/Reflection.h.
//
//   enum class Mode { off, on };
//   ENG_ENUM_NAMES(Mode, "off", "on")
#include <string>
#include <vector>

namespace eng {

template <class E> const std::vector<std::string>& enumNames() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace eng

#define ENG_ENUM_NAMES(E, ...)                                               \
    template <> inline const std::vector<std::string>& eng::enumNames<E>() { \
        static const std::vector<std::string> names{__VA_ARGS__};            \
        return names;                                                        \
    }
