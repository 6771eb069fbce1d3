// The textures and the icon atlas are what artgen paints from the recipes in
// content/recipes/art, byte for byte, and every sprite the HUD names is in the atlas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Guards the art in the content folder from two sides. One test runs the artgen tool into a
// scratch folder and compares each file it lists with the committed one; the other searches the
// content's JSON text for icon names and looks each up in the atlas.
class Art : public test::EngineTest {};

TEST_F(Art, RegeneratingGivesTheCommittedFiles) {
    fs::path tool = fs::path(MARKSMAN_EXECUTABLE).parent_path() / "artgen";
    if (!fs::exists(tool)) GTEST_SKIP() << "artgen is not built next to marksman";
    const fs::path content = MARKSMAN_CONTENT_DIR;
    const fs::path out = fs::path(dataDir()) / "art";
    // The tool's output is sent here and read back as one written path per line.
    const std::string listing = (fs::path(dataDir()) / "written.txt").string();
    const std::string command = tool.string() + " " + content.string() + " " + out.string() + " > " + listing;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream lines(test::readFile(listing));
    std::set<std::string> written;
    for (std::string line; std::getline(lines, line);) {
        // Cuts off the scratch folder: out/ui/icons.png becomes ui/icons.png, which is then looked
        // up under content.
        const std::string rel = fs::relative(line, out).string();
        written.insert(rel);
        const std::string fresh = test::readFile(line);
        ASSERT_FALSE(fresh.empty()) << rel;
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole image files.
        EXPECT_TRUE(fresh == test::readFile((content / rel).string()))
            << rel << " differs from what artgen paints: run artgen on the content folder after changing a recipe";
    }
    // An empty listing would pass the loop without comparing anything; these three names rule that
    // out.
    EXPECT_TRUE(written.count("ui/icons.png"));
    EXPECT_TRUE(written.count("ui/icons.atlas.json"));
    EXPECT_TRUE(written.count("textures/facade.png"));
}

// Every "ui/icons/NAME" sprite a shipped prefab or scene names must be in the atlas.
TEST_F(Art, EverySpriteTheContentNamesIsInTheAtlas) {
    const fs::path content = MARKSMAN_CONTENT_DIR;
    const Json atlas = Json::parse(test::readFile((content / "ui" / "icons.atlas.json").string()));
    const std::string prefix = "ui/icons/";
    int named = 0;
    for (const auto& e : fs::recursive_directory_iterator(content)) {
        const std::string name = e.path().filename().string();
        // The length test comes first, because size() - 5 would wrap round for a shorter name.
        if (name.size() < 5 || name.substr(name.size() - 5) != ".json" || name.find(".atlas.") != std::string::npos)
            continue;
        const std::string text = test::readFile(e.path().string());
        for (size_t at = text.find("\"" + prefix); at != std::string::npos; at = text.find("\"" + prefix, at + 1)) {
            // Skips the opening quote and the prefix of 9 characters: for "ui/icons/star" found at
            // 0, start is 10, end is 14 and the sprite is star.
            const size_t start = at + 1 + prefix.size(), end = text.find('"', start);
            const std::string sprite = text.substr(start, end - start);
            EXPECT_TRUE(atlas["sprites"].contains(sprite)) << e.path().string() << " names " << prefix << sprite;
            ++named;
        }
    }
    // Fails if the search finds next to nothing, for instance after a change of prefix.
    EXPECT_GT(named, 10);
}

}  // namespace
