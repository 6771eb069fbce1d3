/*
 * Serves typed reads and writes from a JSON object held in memory. Reads and writes both go
 * through loaded(), which fetches the file when needed, and each setter or delete saves the whole
 * object again. A read with a missing key or the wrong type gives the fallback.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"

namespace eng {
namespace {
struct Store {
    bool loaded = false;
    std::string file;
    nlohmann::json data = nlohmann::json::object();
};
Store& store() {
    static Store s;
    return s;
}
Store& loaded() {
    auto& s = store();
    std::string file = Paths::persistentDataPath() + "/prefs.json";
    // The path is compared on each access, so a changed data folder takes effect at once and its
    // own file is loaded.
    if (s.loaded && s.file == file) return s;
    s.loaded = true;
    s.file = file;
    s.data = nlohmann::json::object();
    std::string text;
    if (Paths::readFile(file, text, 4u << 20)) {
        // Exceptions are off: bad JSON gives a discarded value, which is not an object and ends in
        // the log line below.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object()) {
            // Values are numbers and strings; anything else was not written here.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it->is_primitive() && !it->is_null()) s.data[it.key()] = *it;
        } else {
            Debug::logError("preferences file " + file + " is damaged; starting empty");
        }
    }
    return s;
}
}  // namespace

int PlayerPrefs::getInt(const std::string& k, int f) {
    auto& d = loaded().data;
    // contains comes first because operator[] would insert a null for a missing key. A value
    // stored by setFloat, even 2.0, is not an integer and gives the fallback.
    return d.contains(k) && d[k].is_number_integer() ? d[k].get<int>() : f;
}
float PlayerPrefs::getFloat(const std::string& k, float f) {
    auto& d = loaded().data;
    if (!d.contains(k) || !d[k].is_number()) return f;
    double v = d[k].get<double>();
    // A number such as 1e300 does not fit a float and gives the fallback. Integers are accepted,
    // so 3 reads as 3.0.
    return std::fabs(v) <= double(std::numeric_limits<float>::max()) ? float(v) : f;
}
std::string PlayerPrefs::getString(const std::string& k, const std::string& f) {
    auto& d = loaded().data;
    return d.contains(k) && d[k].is_string() ? d[k].get<std::string>() : f;
}
void PlayerPrefs::setInt(const std::string& k, int v) {
    loaded().data[k] = v;
    save();
}
void PlayerPrefs::setFloat(const std::string& k, float v) {
    loaded().data[k] = v;
    save();
}
void PlayerPrefs::setString(const std::string& k, const std::string& v) {
    loaded().data[k] = v;
    save();
}
bool PlayerPrefs::hasKey(const std::string& k) { return loaded().data.contains(k); }
void PlayerPrefs::deleteKey(const std::string& k) {
    loaded().data.erase(k);
    save();
}
void PlayerPrefs::deleteAll() {
    loaded().data = nlohmann::json::object();
    save();
}
void PlayerPrefs::save() {
    auto& s = loaded();
    Paths::writeFileAtomic(s.file, s.data.dump(1));
}
// Only the flag is cleared; the old data is replaced at the next access.
void PlayerPrefs::reload() { store().loaded = false; }

}  // namespace eng
