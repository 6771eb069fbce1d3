// Writes the meta screens: the perk-shop prefab and its fourteen scenes
// (the catalogue's "level_shop_1" to "level_shop_14", alike but for their
// names), the chest room and the loot-box screen, into a content folder.
//
//   metagen CONTENT_DIR
#include <cstdio>
#include <exception>
#include <string>

#include "Screens.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: metagen CONTENT_DIR\n");
        return 2;
    }
    const std::string content = argv[1];
    try {
        using namespace metagen;
        write(content + "/prefab/UI/PerkShop.prefab.json", perkShop());
        for (int n = 1; n <= 14; ++n)
            write(content + "/scenes/level_shop_" + std::to_string(n) + ".scene.json",
                  metaScene("prefab/UI/PerkShop", "#0E141E"));
        write(content + "/prefab/UI/ChestRoom.prefab.json", chestRoom());
        write(content + "/scenes/level_CHESTS.scene.json", metaScene("prefab/UI/ChestRoom", "#1A1410"));
        write(content + "/prefab/UI/LootBox.prefab.json", lootBox());
        write(content + "/scenes/level_LOOTBOX.scene.json", metaScene("prefab/UI/LootBox", "#101A24"));
        write(content + "/prefab/Engine/particles_money_fx.prefab.json", flightPrefab("particles_money_fx", "#F5C542"));
        write(content + "/prefab/Engine/particles_token_fx.prefab.json", flightPrefab("particles_token_fx", "#5AD0F0"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "metagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
