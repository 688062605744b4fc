// The cipher of the local save copy: AES-256 in ECB mode with PKCS7 padding, then Base64.
#include "core/save/DataEncryptDecrypInitial.h"

#include <array>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The length goes to OpenSSL as an int, and a result that is not positive gives an empty string.
std::string Base64Encode(const unsigned char* data, size_t size) {
    // Each started group of 3 bytes takes 4 characters: a 16-byte cipher block gives 4 * 6 = 24.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

// The bytes of standard Base64 with "=" padding, written into `out` (sized here, once); false for
// text that is not Base64.
bool Base64Decode(std::string_view text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    // Filled once, on the first call, then only read. EVP_DecodeBlock skips blanks at both ends of
    // its input, so the table is what makes text with spaces or line breaks fail.
    static const auto kAlphabet = [] {
        std::array<bool, 256> valid{};
        for (unsigned char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
            valid[c] = true;
        return valid;
    }();
    for (char c : text)
        if (!kAlphabet[static_cast<unsigned char>(c)]) return false;
    // The spare byte keeps the buffer non-empty even for empty text.
    out.resize(3 * text.size() / 4 + 1);
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts the "=" places as zero bytes. The 24 characters of one cipher block
    // end in "==", so n is 18 and 2 is taken off to give back the 16 real bytes.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return true;
}

const std::string& SaveKey() { return engine::Platform::Get().settings.SaveKey(); }
}  // namespace

std::string DataEncryptDecrypInitial::Encrypt(std::string_view plain, std::string_view key) {
    // OpenSSL gets only a pointer and reads 32 bytes from it for AES-256, so a shorter key would
    // be read past its end.
    if (key.size() != 32) {
        engine::Log::Error("저장 키의 길이가 32바이트가 아닙니다");
        return {};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // PKCS7 adds 1 to 16 bytes, even to text that already fills its blocks. A success is therefore
    // never empty, and callers can take "" as failure.
    std::vector<unsigned char> out(plain.size() + 16);
    int len1 = 0, len2 = 0;
    // The order is fixed: init, update, final. For 20 bytes, update writes one full block (len1 =
    // 16) and final writes the padded rest behind it (len2 = 16). ECB takes no IV, hence the null
    // argument.
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &len1, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + len1, &len2) != 1) {
        engine::Log::Error("저장 데이터 암호화에 실패했습니다");
        return {};
    }
    return Base64Encode(out.data(), static_cast<size_t>(len1 + len2));
}

std::optional<std::string> DataEncryptDecrypInitial::Decrypt(std::string_view cipherBase64, std::string_view key) {
    if (key.size() != 32) return std::nullopt;
    // The cipher bytes and then the text each go into a buffer sized once, up front.
    std::string bytes;
    // Padded cipher text is at least one block and a whole number of blocks, so any other size is
    // turned away before the cipher runs.
    if (!Base64Decode(cipherBase64, bytes) || bytes.empty() || bytes.size() % 16 != 0) return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string out(bytes.size() + 16, '\0');
    int len1 = 0, len2 = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    // Final checks the padding and nothing else about the text, so a caller still has to parse
    // what comes back.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) != 1 ||
        EVP_DecryptUpdate(ctx.get(), dst, &len1, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), dst + len1, &len2) != 1)
        return std::nullopt;
    // Update holds the last block back until final has removed its padding: 32 cipher bytes of a
    // 20-byte text give 16, then 4.
    out.resize(static_cast<size_t>(len1 + len2));
    return out;
}

std::string DataEncryptDecrypInitial::encryData(std::string_view toEncrypt) { return Encrypt(toEncrypt, SaveKey()); }

std::optional<std::string> DataEncryptDecrypInitial::TryDecrypt(std::string_view toDecrypt) {
    return Decrypt(toDecrypt, SaveKey());
}

std::string DataEncryptDecrypInitial::Decrypt(std::string_view toDecrypt) { return TryDecrypt(toDecrypt).value_or(""); }
