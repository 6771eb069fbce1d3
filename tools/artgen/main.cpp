// artgen: paints the game's textures and its icon atlas from the vector
// recipes in <content>/recipes/art/*.json and writes them under <out>
// (normally the same content folder), the same bytes on every run.
//   artgen <content folder> [<out folder>]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "Recipe.h"

namespace fs = std::filesystem;

namespace {
// The folder error is not checked here: if the folder is missing, the file does not open and the
// stream's state reports it at the end.
bool writeFile(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string encodePng(const artgen::Output& o) {
    std::string bytes;
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches the
    // string through ctx. Appending works for however many pieces arrive.
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    };
    // The stride is four bytes a pixel because rows are packed without gaps.
    stbi_write_png_to_func(sink, &bytes, o.width, o.height, 4, o.rgba.data(), o.width * 4);
    return bytes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: artgen <content folder> [<out folder>]\n");
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path outRoot = argc == 3 ? fs::path(argv[2]) : content;
    std::vector<fs::path> recipes;
    std::error_code ec;
    // With an error_code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the check below reports it.
    for (const auto& e : fs::directory_iterator(content / "recipes" / "art", ec))
        if (e.path().extension() == ".json") recipes.push_back(e.path());
    if (ec || recipes.empty()) {
        std::fprintf(stderr, "artgen: no recipes in %s\n", (content / "recipes" / "art").string().c_str());
        return 1;
    }
    // Directory order is unspecified. Sorting fixes the order of the log and which recipe writes
    // last if two share an output path.
    std::sort(recipes.begin(), recipes.end());
    int failed = 0;
    for (const fs::path& file : recipes) {
        // Failures are caught per recipe, so one bad recipe does not stop the others but still
        // makes the exit code 1.
        try {
            std::ifstream in(file);
            artgen::Json recipe = artgen::Json::parse(in);
            artgen::Output o = artgen::build(recipe, file.filename().string());
            // Two dots anywhere are refused, even in a name like "a..b". The empty test must come
            // before o.path[0].
            if (o.path.find("..") != std::string::npos || o.path.empty() || o.path[0] == '/')
                throw std::runtime_error(file.filename().string() + ": out must be a path inside the content folder");
            const fs::path png = outRoot / (o.path + ".png");
            if (!writeFile(png, encodePng(o))) throw std::runtime_error("cannot write " + png.string());
            std::printf("%s\n", png.string().c_str());
            // An empty atlasJson marks a sheet, which gets only the PNG.
            if (!o.atlasJson.empty()) {
                const fs::path atlas = outRoot / (o.path + ".atlas.json");
                if (!writeFile(atlas, o.atlasJson)) throw std::runtime_error("cannot write " + atlas.string());
                std::printf("%s\n", atlas.string().c_str());
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "artgen: %s\n", e.what());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
