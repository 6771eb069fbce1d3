#pragma once
// What the perk shop, the chest room and the loot-box screen share: they may
// be started on their own (tables and catalogue filled in), they leave
// through the fader like a won level, and developer builds reload them with
// the key "3".
#include <string>

class MetaScreen {
public:
    // Tables from the offline resources and the level catalogue, when the
    // boot scene did not provide them.
    static void prepareStandalone();
    // Developer debug builds: a configuration loader and an ad facade
    // object "debugMaxAds" when the scene has none.
    static void addDebugServices();
    // The fader from "prefab/Fade" going to the scene after `level`; false
    // (with a log line) when there is no fader.
    static bool leave(int level, int contract);
    // Developer builds: holding "3" reloads the active scene, once per screen.
    static void reloadOnDevKey(bool& reloaded);
    // A cell of a table as a whole number (0 when it is not one).
    static int wholeNumber(const std::string& cell);
    static float decimalNumber(const std::string& cell);
};
