#pragma once
#include <string>

namespace bench {

// Points the game's data folder at an empty folder of this process's own
// under the system's temporary one, so two benchmark runs never clear each
// other's saves. Waits for the save writer first: a save still on its way
// would otherwise land in (or race the removal of) the folder being cleared.
void freshDataFolder(const std::string& name);

}  // namespace bench
