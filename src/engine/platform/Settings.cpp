// The player's settings: settings.json in the save directory, environment overrides, and the save key.
#include "engine/platform/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <system_error>

#include <openssl/rand.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters for bytes above 0x7F: tolower is undefined for a negative char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The JSON kind of a file value, in the words of the refusal line.
const char* KindOf(const Json& value) {
    if (value.IsString()) return "문자열";
    if (value.IsBool()) return "참/거짓";
    if (value.IsNumber()) return "숫자";
    if (value.IsArray()) return "배열";
    return "객체";
}

// Only the view shrinks; the text is copied once at the end. Text of nothing but whitespace
// becomes empty.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Printable key characters; random bytes are mapped onto them without bias.
constexpr std::string_view kKeyAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string GenerateKey() {
    std::string key;
    // With 62 characters, 256 % 62 is 8 and the limit 248, which is 4 * 62: each character is hit
    // by exactly four byte values. Without the redraw the first eight characters would come up
    // more often.
    const unsigned limit = 256 - 256 % kKeyAlphabet.size();  // bytes at or above this are redrawn
    unsigned char buffer[64];
    std::random_device fallback;
    // One buffer of 64 bytes normally fills the key; another is drawn if too many bytes fell at or
    // above the limit.
    while (key.size() < Settings::kSaveKeyLength) {
        if (RAND_bytes(buffer, sizeof(buffer)) != 1) {
            Log::Error("OpenSSL 난수를 얻지 못해 시스템 난수로 저장 키를 만듭니다");
            for (auto& b : buffer) b = static_cast<unsigned char>(fallback());
        }
        for (unsigned char b : buffer) {
            if (b >= limit || key.size() >= Settings::kSaveKeyLength) continue;
            key.push_back(kKeyAlphabet[b % kKeyAlphabet.size()]);
        }
    }
    return key;
}

}  // namespace

const char* Settings::KindName(Kind kind) {
    switch (kind) {
        case Kind::Text: return "문자열";
        case Kind::Bool: return "참/거짓";
        case Kind::Integer: return "정수";
        case Kind::Number: return "숫자";
        case Kind::Any: break;
    }
    return "값";
}

// Reload uses the member, which is already set when the body runs.
Settings::Settings(fs::path saveDir) : saveDir(std::move(saveDir)) { Reload(); }

void Settings::Reload() {
    // Emptied before reading, so each early return below leaves an empty object and lookups fall
    // through to the defaults. Clearing the refused keys lets a value that is still wrong be
    // reported once more. Overrides and an already resolved save key survive a reload.
    file = Json::Object();
    refused.clear();
    const fs::path path = saveDir / "settings.json";
    auto text = ReadFileText(path);
    if (!text) return;
    std::string error;
    auto doc = Json::Parse(*text, &error);
    if (!doc || !doc->IsObject()) {
        Log::Errorf("설정 파일 settings.json을 읽을 수 없어 기본 설정을 씁니다 ({})", doc ? "JSON 객체가 아님" : error);
        return;
    }
    file = *doc;
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "MAYORHERO_";
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        // An underscore goes in only where a capital follows a lower-case letter or digit: "a2B"
        // gives A2_B, while a run of capitals stays together. Different keys can share a name:
        // "cloudDir" and "cloud.dir" both give MAYORHERO_CLOUD_DIR.
        if (std::isupper(c) && i > 0 &&
            (std::islower(static_cast<unsigned char>(key[i - 1])) ||
             std::isdigit(static_cast<unsigned char>(key[i - 1]))))
            name.push_back('_');
        if (std::isalnum(c)) name.push_back(static_cast<char>(std::toupper(c)));
        else name.push_back('_');
    }
    return name;
}

std::optional<std::string> Settings::Lookup(std::string_view key, Kind kind) const {
    // Overrides and environment values return unchecked, whatever the kind; the typed getters
    // parse them. A variable that is set but empty still counts and hides the file's value.
    if (auto it = overrides.find(key); it != overrides.end()) return it->second;
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
    // The whole key is tried as one member first, so a literal "links.cafe" wins over the nested
    // form.
    Json value = file[key];
    if (!value.Exists()) {
        // "links.cafe" nested as {"links": {"cafe": ...}}; handles are rebound, never assigned (that would write).
        value.Rebind(file);
        // For "links.cafe" the first round takes "links" (dot at 5), the second starts at 6 and
        // takes "cafe" up to the end at 10, and start 11 ends the loop. A key without dots takes
        // one round, misses again and returns nullopt.
        size_t start = 0;
        while (start <= key.size()) {
            size_t dot = key.find('.', start);
            if (dot == std::string_view::npos) dot = key.size();
            value.Rebind(value[key.substr(start, dot - start)]);
            if (!value.Exists()) return std::nullopt;
            start = dot + 1;
        }
    }
    // An explicit null in the file counts as not set and is not reported.
    if (value.IsNull()) return std::nullopt;
    // Integer looks at how the number is stored: 5.0 is refused for GetInt, whereas GetFloat
    // accepts both 5 and 5.0.
    const bool fits = kind == Kind::Any ? !(value.IsObject() || value.IsArray())
                      : kind == Kind::Text    ? value.IsString()
                      : kind == Kind::Bool    ? value.IsBool()
                      : kind == Kind::Integer ? value.Raw().is_number_integer()
                                              : value.IsNumber();
    // A lookup of kind Any neither logs nor marks the key, so calling Has first does not swallow
    // the error line of a later typed read.
    if (!fits) {
        // One line per key; the value itself is not shown (it may be the save key).
        if (kind != Kind::Any && refused.insert(std::string(key)).second)
            Log::Errorf("설정 파일 settings.json의 {} 값은 {}이어야 하는데 {}이므로 쓰지 않고 기본값을 씁니다", key,
                        KindName(kind), KindOf(value));
        return std::nullopt;
    }
    if (value.IsBool()) return std::string(value.AsBool() ? "true" : "false");
    // Numbers become their JSON text, which GetInt and GetFloat parse again, so all three sources
    // share one path.
    return value.IsString() ? value.AsString() : value.Raw().dump();
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    auto value = Lookup(key, Kind::Text);
    // A value that is set but empty is returned as it is; the fallback is for a missing or refused
    // one.
    return value ? *value : std::string(fallback);
}

// True does not promise that a typed getter will accept the value: "adsSeconds" given as the
// string "5" in the file exists here, yet GetFloat returns its fallback.
bool Settings::Has(std::string_view key) const { return Lookup(key, Kind::Any).has_value(); }

bool Settings::GetBool(std::string_view key, bool fallback) const {
    auto value = Lookup(key, Kind::Bool);
    if (!value) return fallback;
    std::string v = Lower(Trimmed(*value));
    if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return false;
    Log::Warningf("설정 {}의 값을 참/거짓으로 읽을 수 없어 기본값을 씁니다", key);
    return fallback;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto value = Lookup(key, Kind::Integer);
    if (!value) return fallback;
    std::string v = Trimmed(*value);
    int result = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    // from_chars skips no whitespace, hence the trim, and stops at the first character it can't
    // use: "12abc" parses 12 but fails the end check. A number too large for int reports an error
    // in ec.
    if (ec != std::errc() || end != v.data() + v.size()) {
        Log::Warningf("설정 {}의 값을 정수로 읽을 수 없어 기본값을 씁니다", key);
        return fallback;
    }
    return result;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    auto value = Lookup(key, Kind::Number);
    if (!value) return fallback;
    std::string v = Trimmed(*value);
    float result = 0.0f;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    // from_chars also accepts "inf" and "nan", so the result must be tested for being finite.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(result)) {
        Log::Warningf("설정 {}의 값을 숫자로 읽을 수 없어 기본값을 씁니다", key);
        return fallback;
    }
    return result;
}

void Settings::Set(std::string_view key, std::string value) {
    overrides.insert_or_assign(std::string(key), std::move(value));
    // Dropping the resolved key makes the next SaveKey call look it up again.
    if (key == "saveKey") saveKey.reset();
}

void Settings::Unset(std::string_view key) {
    // Found first and erased by iterator, because erasing by a string_view key needs C++23.
    if (auto it = overrides.find(key); it != overrides.end()) overrides.erase(it);
    if (key == "saveKey") saveKey.reset();
}

// The key is resolved once and then reused. The returned reference points into that stored copy,
// so it must not be held across a Set or Unset of "saveKey".
const std::string& Settings::SaveKey() {
    if (saveKey) return *saveKey;
    // An empty configured key counts as none and leads to the kept key without an error line.
    if (auto configured = Lookup("saveKey", Kind::Text); configured && !configured->empty()) {
        if (configured->size() == kSaveKeyLength) {
            saveKey = *configured;
            return *saveKey;
        }
        // The key itself must never reach a log line; its length says enough.
        Log::Errorf("설정된 저장 키(saveKey)의 길이가 {}바이트로 {}바이트가 아니므로 보관된 키를 사용합니다",
                    configured->size(), kSaveKeyLength);
    }
    saveKey = KeptSaveKey();
    return *saveKey;
}

std::string Settings::KeptSaveKey() {
    const fs::path path = saveDir / "savekey";
    if (auto text = ReadFileText(path)) {
        // Trailing line ends are not part of the key: 32 characters plus a newline make 33 bytes
        // and still pass the length check.
        std::string kept = *text;
        while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
        if (kept.size() == kSaveKeyLength) {
            struct stat info {};
            // The mask 0077 picks the group and other permission bits: 0644 leaves 044 and is
            // tightened, 0600 leaves 0 and stays as it is.
            if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 0077) != 0) {
                Log::Warning("보관된 저장 키 파일을 다른 사용자가 읽을 수 있어 권한을 소유자 전용으로 바꿉니다");
                ::chmod(path.c_str(), 0600);
            }
            return kept;
        }
        Log::Error("보관된 저장 키 파일이 손상되어 새 키를 만듭니다. 이전 키로 저장된 로컬 데이터는 읽을 수 없습니다");
    }
    std::string key = GenerateKey();
    // Written with mode 0600 from the start. The key is returned even when the write fails, and
    // SaveKey then holds it for the rest of the run.
    if (!WriteFileAtomic(path, key, 0600))
        Log::Error("새 저장 키를 보관하지 못했습니다. 이번 실행 동안만 이 키를 씁니다");
    return key;
}

}  // namespace engine
