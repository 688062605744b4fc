// The crash logger: the user id kept under "UserId_release" and the forwarding of error lines.
#include "core/services/LogCollector.h"

#include <array>
#include <random>

#include <fmt/format.h>
#include <openssl/rand.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {
// Ties analytics and crash reports to one stored user id and copies error lines into the crash
// report. Awake claims the singleton role, loads the id or makes and saves one, then gives it to
// both services. OnEnable registers a log listener that feeds HandleLog, and OnDisable removes it.
// OnEnable relies on Awake having run first, because a duplicate is flagged there and must get no
// listener.
constexpr const char* kUserIdKey = "UserId_release";
}  // namespace

LogCollector* LogCollector::Create() {
    if (Instance()) return Instance();
    return engine::GameObject::Create("LogCollector")->AddComponent<LogCollector>();
}

std::string LogCollector::NewUserId() {
    std::array<unsigned char, 16> bytes{};
    // RAND_bytes reports success with 1; on any other result all 16 bytes are drawn again from
    // random_device, one low byte per draw.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device() & 0xff);
    }
    // A random (version 4) id.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10, the UUID variant: 0xff becomes
    // 0xbf, so the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 split the 16 bytes into 4, 2, 2, 2 and 6, two digits
        // each.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

void LogCollector::Awake() {
    if (!ClaimInstance(this)) {
        isDuplicate = true;
        return;
    }
    auto& platform = engine::Platform::Get();
    // An empty stored id counts as missing and is replaced.
    if (platform.prefs.HasKey(kUserIdKey) && !platform.prefs.GetString(kUserIdKey).empty()) {
        userId = platform.prefs.GetString(kUserIdKey);
    } else {
        userId = NewUserId();
        platform.prefs.SetString(kUserIdKey, userId);
        platform.prefs.Save();
    }
    platform.analytics.SetUserId(userId);
    platform.crashReport.SetUserId(userId);
}

void LogCollector::OnEnable() {
    // A nonzero id means a listener is registered; a second registration would overwrite that id,
    // and the first listener could no longer be removed.
    if (isDuplicate || listenerId != 0) return;
    engine::Ref<LogCollector> self(this);
    listenerId = engine::Log::AddListener([self](engine::LogLevel level, std::string_view text) {
        if (self) self->HandleLog(level, text);
    });
}

void LogCollector::OnDisable() {
    if (listenerId != 0) engine::Log::RemoveListener(listenerId);
    listenerId = 0;
}

void LogCollector::OnDestroy() {
    // OnDisable zeroes the id, so a listener already removed is not removed twice.
    OnDisable();
    ReleaseInstance(this);
}

void LogCollector::HandleLog(engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Error) return;
    myLog = std::string(text);
    engine::Platform::Get().crashReport.Log(fmt::format("[{}] : {}", engine::Log::LevelName(level), text));
}
