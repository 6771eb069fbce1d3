#include "game/core/LevelBuilder.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/ConstactEditor.h"
#include "game/core/GameSetting.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"

eng::Ref<LevelBuilder> LevelBuilder::levelBuilder;

ENG_COMPONENT(LevelBuilder) { t.field("allContract", &LevelBuilder::allContract); }

namespace {
// How many loop passes take a contract number back into the authored range;
// counted, not stepped, so a wild number from an edited file costs nothing.
int64_t loopPasses(int64_t contr) {
    const int64_t last = GameSetting::MaxLevelContracts, loop = GameSetting::contractsLoop;
    return contr > last ? (contr - last + loop - 1) / loop : 0;
}
}  // namespace

LevelBuilder::LevelBuilder() : allContract(size_t(GameSetting::MaxLevelContracts)) {}

int LevelBuilder::getCurrContract(int contr) {
    return int(contr - loopPasses(contr) * GameSetting::contractsLoop);
}

int LevelBuilder::getFirstLvlInContract(int contr) {
    if (contr < 2) return 1;
    if (contr == 2) return 5;
    if (contr == 3) return 12;
    return int(int64_t(10) * contr - 18);
}

int LevelBuilder::getCurrLvlInContract(int contr, int lvl) const {
    const int64_t n = int64_t(allContract.size());
    int64_t passes = loopPasses(contr);
    int64_t c = contr - passes * GameSetting::contractsLoop;
    int64_t l = int64_t(lvl) + 19 + passes * (20 - 10 * n);
    if (c < 2) return int(l - 19);
    if (c == 2) return int(l - 23);
    if (c == 3) return int(l - 30);
    return int(l - 10 * c);
}

std::optional<int> LevelBuilder::getId(int currContract, int nextLevel) const {
    const int64_t n = int64_t(allContract.size());
    int64_t passes = loopPasses(currContract);
    int64_t c = currContract - passes * GameSetting::contractsLoop;
    int64_t level = int64_t(nextLevel) + passes * (20 - 10 * n);
    if (c < 1 || c > n) return std::nullopt;
    for (int64_t i = 1; i < c; ++i) {
        const ConstactEditor* e = contract(int(i - 1));
        if (!e) return std::nullopt;
        level -= int64_t(e->levels.size());
    }
    const ConstactEditor* e = contract(int(c - 1));
    if (!e || level < 1 || level > int64_t(e->levels.size())) return std::nullopt;
    return e->levels[size_t(level - 1)];
}

int LevelBuilder::levelCount(int authored) const {
    const ConstactEditor* e = contract(authored - 1);
    return e ? int(e->levels.size()) : 0;
}

int LevelBuilder::getMaxLevel() const { return 10 * int(allContract.size()) - 20; }

std::string LevelBuilder::sceneName(int id) {
    if (id < 0) return GameSetting::LevelShopPrefix + std::to_string(-int64_t(id));
    return GameSetting::LevelPrefix + std::to_string(id);
}

std::string LevelBuilder::sceneFor(const Save& record, int id) {
    if (record.lootBoxLoadNextStage) return GameSetting::LootBox;
    if (record.keyCount == 3) return GameSetting::LevelBoxKey;
    return sceneName(id);
}

std::optional<std::string> LevelBuilder::plainScene(const Save& record, int contract, int level) const {
    std::optional<int> id = getId(contract, level);
    if (!id) return std::nullopt;
    std::string scene = sceneFor(record, *id);
    if (!eng::SceneManager::sceneExists(scene)) return std::nullopt;
    return scene;
}

std::optional<std::string> LevelBuilder::chooseScene(Save& record, int contract, int level) const {
    std::optional<int> id = getId(contract, level);
    if (!id) {
        int first = getFirstLvlInContract(contract);
        id = getId(contract, first);
        if (!id) {
            eng::Debug::logError("The level catalogue has no level for currConstact=" + std::to_string(contract) +
                                 " currLevel=" + std::to_string(level) + ", nor a first level of that contract");
            return std::nullopt;
        }
        record.currLevel = first;
        SaveFile::write(record);
        eng::Debug::log("WARNING --- IndexOutOfRangeException: currConstact=" + std::to_string(contract) +
                        " currLevel=" + std::to_string(level));
    }
    std::string scene = sceneFor(record, *id);
    if (eng::SceneManager::sceneExists(scene)) return scene;
    // Levels are authored over time; a scene not made yet must not strand the
    // player. The record stays as it is, so the campaign resumes there once
    // the scene ships.
    const std::string where = "currConstact=" + std::to_string(record.currConstact) +
                              " currLevel=" + std::to_string(record.currLevel);
    if (std::optional<std::string> fallback = existingLevelNear(getCurrContract(contract), *id)) {
        eng::Debug::logError("Scene '" + scene + "' is not in the game yet; playing '" + *fallback +
                             "' instead (the record keeps " + where + ")");
        return fallback;
    }
    eng::Debug::logError("Scene '" + scene + "' is not in the game yet; staying on '" +
                         eng::SceneManager::activeSceneName() + "'");
    return std::nullopt;
}

std::optional<std::string> LevelBuilder::existingLevelNear(int authoredContract, int id) const {
    // The campaign's level scenes in order, which of them close a contract,
    // and where the wanted one stands.
    std::vector<int> order;
    std::vector<bool> closes;
    size_t at = 0;
    for (int c = 0; c < int(allContract.size()); ++c) {
        const ConstactEditor* e = contract(c);
        if (!e) continue;
        for (size_t i = 0; i < e->levels.size(); ++i) {
            if (c + 1 == authoredContract && e->levels[i] == id) at = order.size();
            order.push_back(e->levels[i]);
            closes.push_back(i + 1 == e->levels.size());
        }
    }
    if (order.empty()) return std::nullopt;
    // A stand-in plays the same part in the flow: a boss level's win moves
    // the record on to the next contract, any other win to the next level.
    // A boss standing in for a middle level would skip the rest of the
    // contract; a plain level standing in for the boss would replay the
    // contract for ever. Only when no level of that part exists does any do.
    const bool wantsBoss = closes[at];
    auto exists = [&](size_t i) { return order[i] > 0 && eng::SceneManager::sceneExists(sceneName(order[i])); };
    for (bool samePart : {true, false}) {
        auto playable = [&](size_t i) { return exists(i) && (!samePart || closes[i] == wantsBoss); };
        // The nearest level at or before it (the last one the player could
        // have reached), else the first one after it.
        for (size_t i = std::min(at + 1, order.size()); i-- > 0;)
            if (playable(i)) return sceneName(order[i]);
        for (size_t i = at; i < order.size(); ++i)
            if (playable(i)) return sceneName(order[i]);
    }
    return std::nullopt;
}

void LevelBuilder::awake() {
    if (levelBuilder && levelBuilder.get() != this) {
        eng::destroyImmediate(&gameObject());
        return;
    }
    levelBuilder = this;
    eng::dontDestroyOnLoad(&gameObject());
}

void LevelBuilder::onDestroy() {
    if (levelBuilder == this) levelBuilder.reset();
}

const ConstactEditor* LevelBuilder::contract(int index) const {
    if (index < 0 || size_t(index) >= allContract.size()) return nullptr;
    eng::GameObject* go = allContract[size_t(index)].get();
    return go ? go->getComponent<ConstactEditor>() : nullptr;
}
