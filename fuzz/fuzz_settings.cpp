// Fuzzes the settings file: any text as settings.json, read through every kind of lookup the game makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {
// Made once by LLVMFuzzerInitialize and shared by all inputs, so each run overwrites the same
// settings.json.
std::filesystem::path dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    char pattern[] = "/tmp/mayorhero-fuzz-settings-XXXXXX";
    dir = mkdtemp(pattern);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner scope closes the stream, which flushes it, before Settings is built on the
        // folder; trunc drops what a longer earlier input left behind.
        std::ofstream out(dir / "settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Settings settings(dir);
    for (const char* key : {"cloudDir", "userName", "links.cafe", "links", "policyHost", "saveKey"}) {
        const std::string text = settings.Get(key);
        // Only keys the file holds are measured, as a fallback need not come from it: 20 bytes of
        // input can't give a 21-byte value.
        if (settings.Has(key) && text.size() > size) std::abort();  // a value comes from the file's own text
    }
    for (const char* key : {"online", "cloudFail", "signInFail", "adsAvailable", "debugPanel"})
        settings.GetBool(key, true);
    settings.GetInt("frames", 3);
    settings.GetFloat("adsSeconds", 5.0f);
    // The key must have its full length whatever the file says, even with no saveKey in it.
    if (settings.SaveKey().size() != engine::Settings::kSaveKeyLength) std::abort();
    engine::Log::Clear();
    return 0;
}
