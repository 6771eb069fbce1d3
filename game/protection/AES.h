#pragma once
// Short texts encrypted with AES-128-CBC and PKCS#7 padding, as Base64.
// Key and initialisation vector are 16 bytes each from the settings.
#include <optional>
#include <stdexcept>
#include <string>

class AES {
public:
    // Empty or absent plain text is an argument error naming "plainText".
    static std::string EncryptString(const std::optional<std::string>& plainText);
    // Base64 that decodes to nothing is an argument error naming "cipherText".
    // Text that is not Base64, or not cipher text of our key (wrong length or
    // padding), is refused with an argument error too; never a crash.
    static std::string DecryptString(const std::optional<std::string>& cipherStr);

    // The same with an explicit key and vector (16 bytes each).
    static std::string encrypt(const std::string& plain, const std::string& key, const std::string& iv);
    static std::string decrypt(const std::string& base64, const std::string& key, const std::string& iv);
};

struct AesArgumentError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
