// Every sound the game's code plays by a quoted key has a recipe in the shipped sound tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Two levels above the test data folder: a path such as a/b/c gives a. The sound tables and the
// sources are both looked up from here.
const fs::path kRoot = fs::path(MAYORHERO_TEST_DATA_DIR).parent_path().parent_path();

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SoundKeys, EveryKeyTheCodePlaysIsInTheSoundTables) {
    // Keys from all tables go into one set, so it does not matter which table holds a sound.
    std::set<std::string> clips;
    for (const auto& entry : fs::directory_iterator(kRoot / "data" / "sound")) {
        if (entry.path().extension() != ".json") continue;
        // Each table needs a "clips" object: indexing a const JSON value cannot create a missing
        // one.
        const nlohmann::json table = nlohmann::json::parse(ReadAll(entry.path()));
        for (const auto& [key, recipe] : table["clips"].items()) clips.insert(key);
    }
    ASSERT_FALSE(clips.empty());

    // PlaySFX("..."), PlayBGM("..."), PlayEffectSound("..."), PlayMusic("..."), a file's own PlaySound("...").
    const char* calls[] = {"PlaySFX(\"", "PlayBGM(\"", "PlayEffectSound(\"", "PlayMusic(\"", "PlaySound(\""};
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = ReadAll(entry.path());
        for (const std::string call : calls)
            for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                // Each pattern ends with the opening quote, so the key starts right after it:
                // PlaySFX("hit1") gives hit1.
                const size_t begin = at + call.size();
                const std::string key = text.substr(begin, text.find('"', begin) - begin);
                ++found;
                EXPECT_TRUE(clips.count(key))
                    << entry.path().lexically_relative(kRoot) << " plays \"" << key << "\", which no table has";
            }
    }
    // If the patterns matched nothing, the loop would pass without checking a key.
    EXPECT_GT(found, 3);
}
