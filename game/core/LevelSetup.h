#pragma once
// The scene trimming and dressing the level controller does from the
// progress record: police by wanted level, second-pass snipers, keys already
// picked and the hero model's resource. Kept apart from GameControll so the
// rules read on their own and can be driven with plain inputs.
#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

class LevelSetup {
public:
    static constexpr const char* kHeroModelFolder = "prefab/Characters/Level_characters/";

    // Police group "cops_helper" by wanted level 0 to 10; other values leave it as authored.
    static void placePolice(eng::GameObject& copsHelper, int wantedLevel);
    // Removes flagged snipers while the contract is on the first pass through
    // the authored contracts.
    static void removeSecondPassSnipers(eng::GameObject& enemyRoot, int contract, int authoredContracts);
    // The key of this authored contract and scene is in the pick-up list.
    static bool keyAlreadyPicked(const std::string& keyPicked, int authoredContract, const std::string& sceneName);
    // The list with this contract and scene appended.
    static std::string withKeyEntry(const std::string& keyPicked, int authoredContract, const std::string& sceneName);
    // The model resource of the hero's selected skin ("prefab/.../H_4_2"), or
    // none (with a log line) when the id or its entry cannot name one.
    static std::optional<std::string> heroModelPath(const std::vector<std::string>& heroData,
                                                    const std::string& heroId);

    // Scene look-ups that also see objects of a scene still being activated
    // (the controller's creation runs before later objects are awoken).
    static eng::GameObject* findRootObject(const std::string& name);
    static eng::GameObject* findObjectWithTag(const std::string& tag);
};
