#pragma once
// The level catalogue: maps a contract and a global level number to a level
// scene. Eight contracts are authored; after the eighth the game replays
// contracts 3 to 8 in a loop while both numbers keep counting up. One
// catalogue lives for the whole run (static levelBuilder).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ConstactEditor;
class Save;

class LevelBuilder : public eng::Component {
public:
    static eng::Ref<LevelBuilder> levelBuilder;

    // The contracts in order, each object carrying a ConstactEditor.
    std::vector<eng::Ref<eng::GameObject>> allContract;

    LevelBuilder();

    // The authored contract a contract number plays.
    static int getCurrContract(int contr);
    // The first global level of a contract.
    static int getFirstLvlInContract(int contr);
    // 1-based position of global level `lvl` within contract `contr`.
    int getCurrLvlInContract(int contr, int lvl) const;
    // The scene id of global level `nextLevel` of contract `currContract`;
    // nothing when the level is not inside the contract.
    std::optional<int> getId(int currContract, int nextLevel) const;
    // How many levels authored contract `authored` (1-based) has; 0 outside the catalogue.
    int levelCount(int authored) const;
    // Levels in the loop part of the campaign.
    int getMaxLevel() const;

    // "level_n" for n >= 0, "level_shop_n" for -n.
    static std::string sceneName(int id);
    // The scene to play next from a record: the level's scene (a level
    // outside its contract falls back to the contract's first level, which
    // is written to the record and the save file), then the chest room when
    // three keys are held, and the loot-box screen after a boss over both.
    // A scene the content does not hold yet gives the nearest existing level
    // scene of the campaign at or before it (else after it) that plays the
    // same part (a boss for a boss, else a level that is not a boss), logged,
    // and the record is left alone. Nothing (with a log line) when the catalogue
    // cannot name a scene or no level scene exists at all.
    std::optional<std::string> chooseScene(Save& record, int contract, int level) const;
    // What chooseScene would answer when the record needs no mending and the
    // scene exists; nothing otherwise. Changes and logs nothing.
    std::optional<std::string> plainScene(const Save& record, int contract, int level) const;

    void awake() override;
    void onDestroy() override;

private:
    const ConstactEditor* contract(int index) const;
    std::optional<std::string> existingLevelNear(int authoredContract, int id) const;
    // Level `id`'s scene, or the chest room or loot box the record sends the player to first.
    static std::string sceneFor(const Save& record, int id);
};
