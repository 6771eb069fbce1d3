/*
 * Holds static helpers that let a meta screen run without the boot scene, leave through the fader,
 * reload on a key and read numbers from table cells. Missing pieces are reported in the log or
 * become 0, so callers get a usable result.
 */
#include "game/ui/meta/MetaScreen.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/MaxAds.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameSetting.h"
#include "game/core/LevelBuilder.h"
#include "game/core/LevelLoaderFader.h"

namespace {
constexpr const char* kFaderPrefab = "prefab/Fade";
constexpr const char* kCatalogPrefab = "prefab/Engine/AllLevelGuilder";
}  // namespace

void MetaScreen::prepareStandalone() {
    GoogleSheetToJson::fillMissingFromOffline();
    // A catalogue that is already there is kept; a second one is not created.
    if (LevelBuilder::levelBuilder) return;
    if (eng::GameObject* catalog = eng::Resources::loadPrefab(kCatalogPrefab)) eng::instantiate(*catalog);
    else eng::Debug::logError(std::string("no level catalogue '") + kCatalogPrefab + "'");
}

void MetaScreen::addDebugServices() {
    if (!GameSetting::isDeveloperBuild()) return;
    if (!GoogleSheetToJson::googleSheetToJson) GoogleSheetToJson::fillMissingFromOffline();
    if (!MaxAds::maxAds) eng::createObject("debugMaxAds")->addComponent<MaxAds>();
}

bool MetaScreen::leave(int level, int contract) {
    eng::GameObject* prefab = eng::Resources::loadPrefab(kFaderPrefab);
    LevelLoaderFader* fader = prefab ? eng::instantiate(*prefab)->getComponent<LevelLoaderFader>() : nullptr;
    if (!fader) {
        eng::Debug::logError(std::string("no fader in '") + kFaderPrefab + "'; the screen stays");
        return false;
    }
    fader->loadNextSceen(level, contract, true, false);
    return true;
}

void MetaScreen::reloadOnDevKey(bool& reloaded) {
    if (reloaded || !GameSetting::isDeveloperBuild() || !eng::Input::getKey('3')) return;
    // Set before the load, because the key is still held on the next frames and would ask for the
    // reload again.
    reloaded = true;
    eng::SceneManager::loadScene(eng::SceneManager::activeSceneName());
}

int MetaScreen::wholeNumber(const std::string& cell) {
    int v = 0;
    const char* b = cell.data();
    const char* e = b + cell.size();
    while (b < e && *b == ' ') ++b;
    // from_chars accepts neither leading spaces nor a plus sign, so both are stepped over first.
    // Text after the digits is ignored: " +12%" gives 12, while "abc" and a number too large for
    // int give 0.
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() ? v : 0;
}

float MetaScreen::decimalNumber(const std::string& cell) {
    float v = 0;
    // Unlike wholeNumber(), this skips nothing in front: "1.5" gives 1.5, but " 1.5" gives 0.
    auto r = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    return r.ec == std::errc() ? v : 0;
}
