#pragma once
// A small key-value store (ints, floats, strings) kept as JSON in the data
// folder; every change is written at once, atomically.
#include <string>

namespace eng {

class PlayerPrefs {
public:
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    static void save();
    // Forget what is in memory; the next read loads the file again.
    static void reload();
};

}  // namespace eng
