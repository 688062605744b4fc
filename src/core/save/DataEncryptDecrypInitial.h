// The cipher of the local save copy: AES-256 in ECB mode with PKCS7 padding, then Base64.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class DataEncryptDecrypInitial {
public:
    // Base64 (standard alphabet, "=" padding, no line breaks) of the cipher text of the UTF-8 bytes.
    static std::string encryData(std::string_view toEncrypt);
    // The text of a Base64 cipher text; "" when it cannot be deciphered.
    static std::string Decrypt(std::string_view toDecrypt);
    // The same, telling a failure apart from an empty text.
    static std::optional<std::string> TryDecrypt(std::string_view toDecrypt);

    // The same with an explicit 32-byte key (the two above use the save key setting).
    static std::string Encrypt(std::string_view plain, std::string_view key);
    static std::optional<std::string> Decrypt(std::string_view cipherBase64, std::string_view key);
};
