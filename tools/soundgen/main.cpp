// soundgen: writes every sound of the game under the given content folder
// (the folder that holds "sound/"), the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Recipes.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <content folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    int failed = 0;
    for (const Recipe& recipe : Recipes::all()) {
        const std::filesystem::path file = root / (recipe.path + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec || !WavFile::write(file.string(), recipe.make())) {
            ++failed;
            continue;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return failed ? 1 : 0;
}
