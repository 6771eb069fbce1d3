/*
 * Finds baked tiles by a 64-bit hash of the bake's input, first in memory and then as a file in
 * the shipped folder. lookUp() computes the key and calls find(); on a miss the caller may bake
 * and hand the tile to store() under that key. One mutex guards the tile list, the write folder
 * and the counters, and files are read and written outside it.
 */
#include "engine/nav/NavMeshCache.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {

// Bumped whenever the bake itself changes, so old shipped tiles stop matching.
constexpr uint64_t kBakeVersion = 1;
// The oldest entry goes first when a ninth arrives; a memory hit does not move its tile to the
// back.
constexpr size_t kKeptInMemory = 8;
constexpr uint32_t kFileMagic = 0x4e41564d;  // "NAVM"
// Limits the size field of a file before that many bytes are allocated.
constexpr size_t kMaxTileBytes = 64u << 20;

struct Store {
    std::mutex lock;
    std::deque<std::pair<uint64_t, std::vector<unsigned char>>> tiles;  // newest last
    std::string writeFolder;
    NavMeshCache::Stats stats;
};

Store& tiles() {
    static auto* s = new Store();  // never destroyed: scenes may unload during exit
    return *s;
}

// Xors in each byte and then multiplies, so the order of the input matters. Both constants shape
// every key: changing either makes shipped tiles unfindable.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes, so 0.0f and -0.0f give different keys, and a type with padding must
    // not be passed.
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    void floats(const std::vector<Vec3>& list) {
        // The length goes in first so that the border between two lists counts: 6 walkable and 3
        // blocking corners must not hash like 3 and 6 of the same values. The fixed 64-bit type
        // keeps the key equal where size_t is narrower.
        uint64_t n = list.size();
        value(n);
        if (!list.empty()) bytes(list.data(), list.size() * sizeof(Vec3));
    }
};

// A file holds the magic, the key and the size, 20 bytes in all, then the tile. Any mismatch or
// short read counts as no tile, so the caller can treat it as a plain miss.
std::optional<std::vector<unsigned char>> readTile(const std::filesystem::path& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    uint32_t magic = 0;
    uint64_t storedKey = 0, size = 0;
    in.read(reinterpret_cast<char*>(&magic), sizeof magic);
    in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    if (!in || magic != kFileMagic || storedKey != key || size == 0 || size > kMaxTileBytes) return std::nullopt;
    std::vector<unsigned char> tile(size);
    in.read(reinterpret_cast<char*>(tile.data()), std::streamsize(size));
    if (!in || in.gcount() != std::streamsize(size)) return std::nullopt;
    return tile;
}

void writeTile(const std::string& dir, uint64_t key, const std::vector<unsigned char>& tile) {
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the open fails, the writes do
    // nothing and the test at the end logs it.
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path file = std::filesystem::path(dir) / NavMeshCache::fileName(key);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    uint64_t size = tile.size();
    out.write(reinterpret_cast<const char*>(&kFileMagic), sizeof kFileMagic);
    out.write(reinterpret_cast<const char*>(&key), sizeof key);
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(reinterpret_cast<const char*>(tile.data()), std::streamsize(tile.size()));
    if (!out) Debug::log("NavMesh: cannot write " + file.string());
}

}  // namespace

uint64_t NavMeshCache::key(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                           const NavMeshBuildSettings& s) {
    Hasher h;
    h.value(kBakeVersion);
    h.floats(walkable);
    h.floats(blocking);
    // Holds every setting bakeTile() reads. A new one must be added here, or bakes that differ in
    // it would share a key.
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) h.value(f);
    return h.h;
}

std::string NavMeshCache::fileName(uint64_t key) {
    char name[32];
    // Pads to 16 hex digits: key 255 gives 00000000000000ff.nav.
    std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(key));
    return name;
}

std::string NavMeshCache::shippedFolder() { return (std::filesystem::path(Resources::contentDir()) / "navmesh").string(); }

std::optional<std::vector<unsigned char>> NavMeshCache::find(uint64_t key) {
    Store& s = tiles();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        for (auto& [k, tile] : s.tiles)
            if (k == key) {
                s.stats.memoryHits++;
                // Returns a copy, which stays valid when the entry is later dropped.
                return tile;
            }
    }
    // Read without the lock, so a slow disk does not hold up other threads using the cache.
    std::optional<std::vector<unsigned char>> tile = readTile(std::filesystem::path(shippedFolder()) / fileName(key), key);
    std::lock_guard<std::mutex> hold(s.lock);
    if (!tile) {
        s.stats.misses++;
        return std::nullopt;
    }
    s.stats.fileHits++;
    s.tiles.emplace_back(key, *tile);
    if (s.tiles.size() > kKeptInMemory) s.tiles.pop_front();
    return tile;
}

std::optional<NavMeshCache::Lookup> NavMeshCache::lookUp(const std::vector<Vec3>& walkable,
                                                        const std::vector<Vec3>& blocking,
                                                        const NavMeshBuildSettings& settings, std::string& error) {
    if (walkable.empty()) {
        error = "no walkable geometry";
        return std::nullopt;
    }
    Lookup found;
    found.key = key(walkable, blocking, settings);
    found.tile = find(found.key);
    return found;
}

void NavMeshCache::store(uint64_t key, const std::vector<unsigned char>& tile) {
    Store& s = tiles();
    std::string folder;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        // Removing the old entry first keeps a stored key from appearing twice and makes its tile
        // the newest.
        std::erase_if(s.tiles, [key](const auto& e) { return e.first == key; });
        s.tiles.emplace_back(key, tile);
        if (s.tiles.size() > kKeptInMemory) s.tiles.pop_front();
        // Copied under the lock so that the file can be written after it is released.
        folder = s.writeFolder;
    }
    if (!folder.empty()) writeTile(folder, key, tile);
}

void NavMeshCache::setWriteFolder(const std::string& dir) {
    std::lock_guard<std::mutex> hold(tiles().lock);
    tiles().writeFolder = dir;
}

// Also zeroes the counters, but leaves the write folder and the files alone, so a later find() can
// still load a shipped tile.
void NavMeshCache::clear() {
    std::lock_guard<std::mutex> hold(tiles().lock);
    tiles().tiles.clear();
    tiles().stats = {};
}

NavMeshCache::Stats NavMeshCache::stats() {
    std::lock_guard<std::mutex> hold(tiles().lock);
    return tiles().stats;
}

}  // namespace eng
