/*
 * Reads a path's orders from the names of its points. The tests for wait, reverse and shooting
 * look at the first letter in either case, while cover is a lower-case "cl" or "cr" found in the
 * name. The number behind the letters must fill the rest of the name, or the fallback value
 * applies.
 */
#include "game/actors/WayPointNames.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/actors/PathLoop.h"

namespace {

bool startsWith(const std::string& name, char lower) {
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    return !name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == lower;
}

// A whole number filling the text (sign allowed); nothing otherwise.
std::optional<int> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a minus but no plus, so a leading plus is stepped over: "+3" gives 3.
    auto [ptr, ec] = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), end, value);
    // An overflowing number sets ec; trailing text, as in "3a", leaves ptr short of the end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

bool WayPointNames::isWait(const std::string& name) { return startsWith(name, 'w'); }

float WayPointNames::waitSeconds(const std::string& name) {
    std::string number = name.size() > 1 ? name.substr(1) : std::string();
    // strtof expects a point in the default "C" locale, so "w2,5" becomes 2.5.
    for (char& c : number)
        if (c == ',') c = '.';
    char* end = nullptr;
    float seconds = number.empty() ? 0.0f : std::strtof(number.c_str(), &end);
    // Written as !(seconds >= 0) so that NaN, which strtof can return, is refused along with
    // negative numbers.
    if (number.empty() || end != number.c_str() + number.size() || !(seconds >= 0)) {
        eng::Debug::logWarning("Way point '" + name + "': no wait time after the w, waiting 0 s");
        return 0.0f;
    }
    return seconds;
}

bool WayPointNames::isReverse(const std::string& name) { return startsWith(name, 'r'); }

bool WayPointNames::isShooting(const std::string& name) { return startsWith(name, 's'); }

int WayPointNames::shots(const std::string& name) {
    std::optional<int> n = wholeNumber(name.size() > 1 ? name.substr(1) : std::string());
    if (!n) eng::Debug::logWarning("Way point '" + name + "': no shot count after the s, no shots");
    return n.value_or(0);
}

bool WayPointNames::isCover(const std::string& name) {
    return name.find("cl") != std::string::npos || name.find("cr") != std::string::npos;
}

int WayPointNames::coverLoops(const std::string& name) {
    // "cr2" gives 2; a bare "cl" has no number and gives -1.
    return wholeNumber(name.size() > 2 ? name.substr(2) : std::string()).value_or(-1);
}

int WayPointNames::coverSide(const std::string& name) { return name.find("cr") != std::string::npos ? -1 : 1; }

std::vector<eng::Ref<eng::Transform>> WayPointNames::points(const eng::GameObject* parent) {
    std::vector<eng::Ref<eng::Transform>> out;
    if (!parent) return out;
    for (eng::Transform* child : parent->transform().children()) out.emplace_back(child);
    return out;
}

bool WayPointNames::loops(const eng::GameObject* parent) {
    const PathLoop* path = parent ? parent->getComponent<PathLoop>() : nullptr;
    return path && path->loops();
}
