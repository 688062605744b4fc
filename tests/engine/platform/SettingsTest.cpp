// Settings lookup order and the save key: configured, kept, generated, refused, never logged.
#include <sys/stat.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::Settings;

TEST_F(PlatformTest, SettingsComeFromCodeThenEnvironmentThenFile) {
    WriteFile(dir / "settings.json",
              R"({"userName":"시장","online":false,"adsSeconds":2.5,"links":{"cafe":"https://nested"},)"
              R"("links.terms":"https://flat","cloudDir":"/from/file"})");
    setenv("MAYORHERO_CLOUD_DIR", "/from/env", 1);
    Settings settings(dir);
    EXPECT_EQ(settings.Get("userName"), "시장");
    EXPECT_FALSE(settings.GetBool("online", true));
    EXPECT_EQ(settings.GetFloat("adsSeconds", 5.0f), 2.5f);
    EXPECT_EQ(settings.Get("links.cafe"), "https://nested");
    EXPECT_EQ(settings.Get("links.terms"), "https://flat");
    EXPECT_EQ(settings.Get("links.privacy", "none"), "none");
    EXPECT_EQ(settings.Get("links"), "");  // an object is not a setting value
    EXPECT_EQ(settings.Get("cloudDir"), "/from/env");
    settings.Set("cloudDir", "/from/code");
    EXPECT_EQ(settings.Get("cloudDir"), "/from/code");
    settings.Unset("cloudDir");
    EXPECT_EQ(settings.Get("cloudDir"), "/from/env");
    unsetenv("MAYORHERO_CLOUD_DIR");
    EXPECT_EQ(settings.Get("cloudDir"), "/from/file");
    EXPECT_EQ(settings.GetInt("missing", 3), 3);

    settings.Set("online", "maybe");
    EXPECT_TRUE(settings.GetBool("online", true));  // unreadable: the default, with a warning
    EXPECT_TRUE(Log::Contains("online"));

    struct Case {
        const char* key;
        const char* env;
    };
    for (auto c : std::vector<Case>{{"saveKey", "MAYORHERO_SAVE_KEY"},
                                    {"cloudDir", "MAYORHERO_CLOUD_DIR"},
                                    {"links.cafe", "MAYORHERO_LINKS_CAFE"},
                                    {"adsAvailable", "MAYORHERO_ADS_AVAILABLE"},
                                    {"signInFail", "MAYORHERO_SIGN_IN_FAIL"},
                                    {"online", "MAYORHERO_ONLINE"}})
        EXPECT_EQ(Settings::EnvironmentName(c.key), c.env);
}

TEST_F(PlatformTest, BrokenSettingsFileReadsAsDefaults) {
    WriteFile(dir / "settings.json", R"({"userName":)");
    Settings settings(dir);
    EXPECT_EQ(settings.Get("userName", "player"), "player");
    EXPECT_TRUE(Log::Contains("settings.json"));
    EXPECT_TRUE(fs::exists(dir / "settings.json"));  // the player's own file stays where it is
}

TEST_F(PlatformTest, SaveKeyIsGeneratedOnceAndKeptForItsOwnerOnly) {
    std::string key;
    {
        Settings settings(dir);
        key = settings.SaveKey();
    }
    ASSERT_EQ(key.size(), Settings::kSaveKeyLength);
    for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(ReadFile(dir / "savekey"), key);
    struct stat info {};
    ASSERT_EQ(stat((dir / "savekey").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Settings again(dir);
    EXPECT_EQ(again.SaveKey(), key);
    Settings elsewhere(dir / "other");
    EXPECT_NE(elsewhere.SaveKey(), key);

    // A kept key readable by others is narrowed back to its owner.
    chmod((dir / "savekey").c_str(), 0644);
    Settings loose(dir);
    EXPECT_EQ(loose.SaveKey(), key);
    ASSERT_EQ(stat((dir / "savekey").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    for (const auto& line : Log::Lines()) EXPECT_EQ(line.text.find(key), std::string::npos);
}

TEST_F(PlatformTest, ConfiguredSaveKeyWinsWhenItHasTheRightLength) {
    const std::string configured = "0123456789abcdef0123456789ABCDEF";
    const std::string tooShort = "short-secret-key";
    std::string kept;
    {
        Settings settings(dir);
        kept = settings.SaveKey();
    }
    setenv("MAYORHERO_SAVE_KEY", configured.c_str(), 1);
    {
        Settings settings(dir);
        EXPECT_EQ(settings.SaveKey(), configured);
    }
    setenv("MAYORHERO_SAVE_KEY", tooShort.c_str(), 1);
    {
        Log::Clear();
        Settings settings(dir);
        EXPECT_EQ(settings.SaveKey(), kept);
        EXPECT_TRUE(Log::Contains("saveKey"));
    }
    unsetenv("MAYORHERO_SAVE_KEY");
    WriteFile(dir / "settings.json", R"({"saveKey":")" + configured + R"("})");
    {
        Settings settings(dir);
        EXPECT_EQ(settings.SaveKey(), configured);
        settings.Set("saveKey", "한글키는바이트가길어서" + std::string(3, 'x'));
        EXPECT_EQ(settings.SaveKey(), kept);
    }
    // A damaged kept key is replaced by a new one.
    WriteFile(dir / "settings.json", "{}");
    WriteFile(dir / "savekey", "damaged");
    {
        Settings settings(dir);
        EXPECT_EQ(settings.SaveKey().size(), Settings::kSaveKeyLength);
        EXPECT_NE(settings.SaveKey(), kept);
    }
    for (const auto& line : Log::Lines()) {
        EXPECT_EQ(line.text.find(configured), std::string::npos);
        EXPECT_EQ(line.text.find(tooShort), std::string::npos);
        EXPECT_EQ(line.text.find(kept), std::string::npos);
    }
}

TEST_F(PlatformTest, SettingsOfTheWrongTypeAreRefusedOnceAndTheDefaultIsUsed) {
    WriteFile(dir / "settings.json",
              R"({"cloudDir":5,"userName":true,"online":"yes","adsSeconds":"2","signInFail":1,"saveKey":[1,2]})");
    Settings settings(dir);
    EXPECT_EQ(settings.Get("cloudDir"), "");
    EXPECT_EQ(settings.Get("userName", "player"), "player");
    EXPECT_TRUE(settings.GetBool("online", true));
    EXPECT_EQ(settings.GetFloat("adsSeconds", 5.0f), 5.0f);
    EXPECT_FALSE(settings.GetBool("signInFail", false));
    EXPECT_EQ(settings.SaveKey().size(), Settings::kSaveKeyLength);  // the kept key, not "[1,2]"
    settings.Get("cloudDir");
    int cloudDirLines = 0;
    for (const engine::LogLine& line : Log::Lines()) {
        if (line.text.find("cloudDir") != std::string::npos) ++cloudDirLines;
        EXPECT_EQ(line.text.find("[1,2]"), std::string::npos);  // a refused value is never shown
    }
    EXPECT_EQ(cloudDirLines, 1);
    // The platform's cloud store stays in the save directory.
    Fresh();
    EXPECT_EQ(engine::Platform::Get().cloud.File(), dir / "cloud" / "cloud.json");
    // Texts from the environment are read as the kind asked for.
    setenv("MAYORHERO_ADS_SECONDS", "2.5", 1);
    EXPECT_EQ(settings.GetFloat("adsSeconds", 5.0f), 2.5f);
    unsetenv("MAYORHERO_ADS_SECONDS");
}
