// The string cipher's decryption from any input, with the game's own key and
// vector: the input as the Base64 text a caller hands in, and the input's
// bytes as cipher text (Base64 of them), so blocks and padding are reached
// and not only the Base64 check. A text is refused with an argument error or
// decrypted; what decrypts encrypts back to cipher text of the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include <openssl/evp.h>

#include "engine/core/Debug.h"
#include "game/protection/AES.h"
#include "game/protection/ProtectionSettings.h"

namespace {

std::string base64(const uint8_t* data, size_t size) {
    std::string out(4 * ((size + 2) / 3), '\0');
    out.resize(size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size))));
    return out;
}

void decryptOrRefuse(const std::string& cipher) {
    std::string plain;
    try {
        plain = AES::DecryptString(cipher);
    } catch (const AesArgumentError&) {
        return;
    }
    if (cipher.empty()) __builtin_trap();  // nothing is no cipher text
    // One block of padding alone decrypts to nothing, which cannot be
    // encrypted. Base64 may set the unused bits of its last character, so
    // the text written back can differ there, never in length or meaning.
    if (plain.empty()) return;
    const std::string again = AES::EncryptString(plain);
    if (again.size() != cipher.size() || AES::DecryptString(again) != plain) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Debug::setEcho(false);
        const auto& s = ProtectionSettings::get();
        return s.aesKey.size() == 16 && s.aesIv.size() == 16;
    }();
    if (!ready) __builtin_trap();  // the shipped settings hold a key and vector
    decryptOrRefuse(std::string(reinterpret_cast<const char*>(data), size));
    if (size < (1u << 16)) decryptOrRefuse(base64(data, size));
    eng::Debug::clear();
    return 0;
}
