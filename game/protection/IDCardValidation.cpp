#include "game/protection/IDCardValidation.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "game/protection/CalendarDate.h"

namespace {

constexpr std::string_view kProvinces =
    "11x22x35x44x53x12x23x36x45x54x13x31x37x46x61x14x32x41x50x62x15x33x42x51x63x21x34x43x52x64x65x71x81x82x91";
constexpr std::array<int, 17> kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr std::string_view kCheckChars = "10x98765432";

bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// A plain substring search, as the code list is written: "1x" would match too,
// but only two digits ever reach it.
bool knownProvince(std::string_view two) { return kProvinces.find(two) != std::string_view::npos; }

}  // namespace

bool IDCardValidation::CheckIDCard(const std::optional<std::string>& idNumber) {
    if (!idNumber) return false;
    if (idNumber->size() == 18) return CheckIDCard18(*idNumber);
    if (idNumber->size() == 15) return CheckIDCard15(*idNumber);
    return false;
}

bool IDCardValidation::CheckIDCard18(const std::string& id) {
    if (id.size() != 18) return false;
    std::string_view s(id);
    // 17 digits, the first not 0.
    if (!allDigits(s.substr(0, 17)) || s[0] == '0') return false;
    char last = s[17];
    if (!((last >= '0' && last <= '9') || last == 'x' || last == 'X')) return false;
    if (!knownProvince(s.substr(0, 2))) return false;
    std::string date = id.substr(6, 4) + "-" + id.substr(10, 2) + "-" + id.substr(12, 2);
    if (!CalendarDate::parse(date)) return false;
    int sum = 0;
    for (size_t i = 0; i < 17; ++i) sum += (s[i] - '0') * kWeights[i];
    char expected = kCheckChars[size_t(sum % 11)];
    char got = (last == 'X') ? 'x' : last;
    return got == expected;
}

bool IDCardValidation::CheckIDCard15(const std::string& id) {
    if (id.size() != 15) return false;
    std::string_view s(id);
    if (!allDigits(s) || s[0] == '0') return false;
    if (!knownProvince(s.substr(0, 2))) return false;
    // The short form was issued to holders born in the 1900s: its date is
    // read as the birth date is, so 29 February of "00" (1900) is no date,
    // though the two-digit window would take it for 2000.
    std::string date = "19" + id.substr(6, 2) + "-" + id.substr(8, 2) + "-" + id.substr(10, 2);
    return CalendarDate::parse(date).has_value();
}
