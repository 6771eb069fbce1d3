#pragma once
// Resident identity numbers: the 18-character form with its ISO 7064
// MOD 11-2 check character, and the older 15-digit form. Any text is an
// answer, never a failure.
#include <optional>
#include <string>

class IDCardValidation {
public:
    static bool CheckIDCard(const std::optional<std::string>& idNumber);
    static bool CheckIDCard18(const std::string& idNumber);
    static bool CheckIDCard15(const std::string& idNumber);
};
