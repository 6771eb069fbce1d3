// Identity numbers, birth dates and the string cipher from any text: every
// check answers, decryption refuses what is not its own cipher text, and
// nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "game/protection/AES.h"
#include "game/protection/AgeChecker.h"
#include "game/protection/IDCardValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Debug::setEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool valid = IDCardValidation::CheckIDCard(text);
    auto born = AgeChecker::GetBirthDay(text);
    // A number that passed always has a birth date the age can be read from.
    if (valid && (!born || !CalendarDate::parse(*born))) __builtin_trap();
    AgeChecker::CalculateAge(born, {2026, 12, 24});
    AgeChecker::isAdult(text, {2026, 12, 24});
    try {
        AES::decrypt(text, "tegrmsodnfuapexb", "bakrimuvqtelozdh");
    } catch (const AesArgumentError&) {
    }
    if (!text.empty() && size < 4096) {
        if (AES::decrypt(AES::encrypt(text, "0123456789abcdef", "fedcba9876543210"), "0123456789abcdef",
                         "fedcba9876543210") != text)
            __builtin_trap();
    }
    eng::Debug::clear();
    return 0;
}
