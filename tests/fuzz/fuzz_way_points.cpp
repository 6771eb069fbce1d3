// Path point names from any text: every reading answers, none crashes or
// reads outside the name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "game/actors/WayPointNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Debug::setEcho(false), true);
    (void)quiet;
    const std::string name(reinterpret_cast<const char*>(data), size);
    // The comparison is negated so that a NaN wait traps as well as a negative one;
    // `waitSeconds(name) < 0` would let NaN through.
    if (WayPointNames::isWait(name) && !(WayPointNames::waitSeconds(name) >= 0)) __builtin_trap();
    WayPointNames::isReverse(name);
    if (WayPointNames::isShooting(name)) WayPointNames::shots(name);
    if (WayPointNames::isCover(name)) {
        WayPointNames::coverLoops(name);
        // A cover name must always give a side of exactly 1 or -1; 0 for an unclear name counts as
        // a failure.
        int side = WayPointNames::coverSide(name);
        if (side != 1 && side != -1) __builtin_trap();
    }
    eng::Debug::clear();
    return 0;
}
