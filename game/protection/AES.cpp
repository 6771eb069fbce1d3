/*
 * Encrypts and decrypts strings through OpenSSL's EVP interface. EncryptString and DecryptString
 * fetch key and vector from ProtectionSettings and pass them to encrypt and decrypt, which check
 * their arguments, run one init, update and final pass, and convert to or from Base64. Refusals
 * leave as AesArgumentError, and the unique_ptr frees the context on those paths too.
 */
#include "game/protection/AES.h"

#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "game/protection/ProtectionSettings.h"

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL takes both as bare pointers and reads 16 bytes from each, so the sizes must be checked
// before init. Empty values from missing settings are refused here.
void checkKey(const std::string& key, const std::string& iv) {
    // The values themselves stay out of the message.
    if (key.size() != 16 || iv.size() != 16) throw AesArgumentError("AES: key and IV must be 16 bytes each");
}

std::string toBase64(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes: 16 bytes give 4 * (18 / 3) = 24. The
    // NUL that EVP_EncodeBlock adds lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

// Strict standard Base64: whole quads, padding only at the end.
std::optional<std::vector<unsigned char>> fromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Padding may stand only in the last two places: in 8 characters, index 5 is refused
            // (7 < 8) and index 6 accepted. A letter after padding fails in the next branch.
            if (i + 2 < text.size()) return std::nullopt;
            ++pad;
        } else if (!alpha || pad) {
            return std::nullopt;
        }
    }
    std::vector<unsigned char> out(3 * (text.size() / 4));
    // Empty text is valid and gives no bytes, which decrypt reports apart from malformed text.
    if (text.empty()) return out;
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" returns 3, and taking off its 2 pads
    // leaves 1.
    out.resize(size_t(n) - pad);
    return out;
}

}  // namespace

std::string AES::encrypt(const std::string& plain, const std::string& key, const std::string& iv) {
    if (plain.empty()) throw AesArgumentError("plainText");
    checkKey(key, iv);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // PKCS#7 adds 1 to 16 bytes, a full block when the text already fills its last one: 16 bytes
    // become 32.
    std::vector<unsigned char> out(plain.size() + 16);
    int len = 0, tail = 0;
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
        throw AesArgumentError("AES: encryption failed");
    out.resize(size_t(len + tail));
    return toBase64(out);
}

std::string AES::decrypt(const std::string& base64, const std::string& key, const std::string& iv) {
    auto bytes = fromBase64(base64);
    if (!bytes) throw AesArgumentError("cipherText: not Base64");
    if (bytes->empty()) throw AesArgumentError("cipherText");
    // CBC output always comes in whole 16-byte blocks, so any other length cannot be cipher text.
    if (bytes->size() % 16 != 0) throw AesArgumentError("cipherText: not a whole number of blocks");
    checkKey(key, iv);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::vector<unsigned char> out(bytes->size() + 16);
    int len = 0, tail = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &len, bytes->data(), int(bytes->size())) != 1)
        throw AesArgumentError("cipherText: cannot be decrypted");
    // The padding is checked only once the last block is in, so a wrong key usually shows here,
    // not in the update above.
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
        throw AesArgumentError("cipherText: bad padding");
    return std::string(reinterpret_cast<const char*>(out.data()), size_t(len + tail));
}

std::string AES::EncryptString(const std::optional<std::string>& plainText) {
    if (!plainText || plainText->empty()) throw AesArgumentError("plainText");
    const auto& s = ProtectionSettings::get();
    return encrypt(*plainText, s.aesKey, s.aesIv);
}

std::string AES::DecryptString(const std::optional<std::string>& cipherStr) {
    // Only absence is tested here; empty text goes on to decrypt, which refuses it with the same
    // message.
    if (!cipherStr) throw AesArgumentError("cipherText");
    const auto& s = ProtectionSettings::get();
    return decrypt(*cipherStr, s.aesKey, s.aesIv);
}
