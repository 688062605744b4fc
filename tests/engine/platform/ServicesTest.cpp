// The small services through one platform: sign-in, network, notifications, telemetry, rewarded video, links.
#include <chrono>
#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "PlatformTestSupport.h"

namespace fs = std::filesystem;
using engine::Json;
using engine::Log;
using engine::Browser;
using engine::Platform;
using Result = engine::RewardedVideo::Result;

TEST_F(PlatformTest, SignInUsesTheLocalUserName) {
    Platform& p = Fresh();
    EXPECT_FALSE(p.gameService.IsSignedIn());
    bool ok = false;
    p.gameService.SignIn([&](bool result) { ok = result; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.gameService.UserName(), "player");

    p.settings.Set("userName", "시장님");
    p.gameService.SignIn();
    EXPECT_EQ(p.gameService.UserName(), "시장님");

    p.settings.Set("signInFail", "true");
    p.gameService.SignIn([&](bool result) { ok = result; });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(p.gameService.IsSignedIn());
    EXPECT_EQ(p.gameService.UserName(), "");
}

TEST_F(PlatformTest, NetworkFollowsTheSettingUnlessATestSetsIt) {
    Platform& p = Fresh();
    EXPECT_TRUE(p.network.IsReachable());
    p.settings.Set("online", "false");
    EXPECT_FALSE(p.network.IsReachable());
    p.network.SetReachable(true);
    EXPECT_TRUE(p.network.IsReachable());
}

TEST_F(PlatformTest, NotificationsAreKeptInTheirFile) {
    {
        Platform& p = Fresh();
        p.notifications.Schedule("Quorvale", "도시 금고가 가득 찼습니다.", 3 * 3600, 1);
        p.notifications.Schedule("Quorvale", "다른 알림", 10, 2);
        p.notifications.Schedule("Quorvale", "바뀐 알림", -5, 2);  // same id replaces; the past counts as now
        ASSERT_EQ(p.notifications.Pending().size(), 2u);
        EXPECT_EQ(p.notifications.Pending()[1].fireTime, now);
        EXPECT_TRUE(Log::Contains("도시 금고가 가득 찼습니다."));
    }
    Platform& p = Fresh();
    ASSERT_EQ(p.notifications.Pending().size(), 2u);
    EXPECT_EQ(p.notifications.Pending()[0].text, "도시 금고가 가득 찼습니다.");
    EXPECT_EQ(p.notifications.Pending()[0].fireTime, now + 3 * 3600);
    EXPECT_EQ(p.notifications.Pending()[1].text, "바뀐 알림");
    p.notifications.Cancel(1);
    EXPECT_EQ(p.notifications.Pending().size(), 1u);
    p.notifications.CancelAll();
    EXPECT_TRUE(p.notifications.Pending().empty());
    EXPECT_EQ(ReadFile(dir / "notifications.json"), R"({"notifications":[]})");
}

TEST_F(PlatformTest, AnalyticsAndCrashLinesAreAppendedAsJson) {
    Platform& p = Fresh();
    p.analytics.LogEvent("Tutorial_start");
    p.analytics.SetUserId("0f1e2d3c-0000-4000-8000-123456789abc");
    p.analytics.LogEvent("Buy_Item", "VIP", "item_01");
    p.analytics.LogEvent("boss_1_clear", "attack", 12.5f);
    p.analytics.LogEvent("boss_1_clear", "Skill", std::string("skill_3"));
    p.analytics.LogEvent("count", "n", 3);

    auto events = JsonLines(dir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].Dump(), R"({"time":1700000000,"event":"Tutorial_start"})");
    EXPECT_EQ(events[1].Dump(),
              R"({"time":1700000000,"user":"0f1e2d3c-0000-4000-8000-123456789abc","event":"Buy_Item",)"
              R"("params":{"VIP":"item_01"}})");
    EXPECT_EQ(events[2]["params"]["attack"].AsFloat(), 12.5f);
    EXPECT_EQ(events[3]["params"]["Skill"].AsString(), "skill_3");
    EXPECT_EQ(events[4]["params"]["n"].AsInt(), 3);

    p.crashReport.SetUserId("user-1");
    p.crashReport.Log("[Error] : 맵이 초기화되는 버그 발생!");
    p.crashReport.Log("line with \"quotes\"\nand a break");
    auto crashes = JsonLines(dir / "crash.log");
    ASSERT_EQ(crashes.size(), 2u);
    EXPECT_EQ(crashes[0]["line"].AsString(), "[Error] : 맵이 초기화되는 버그 발생!");
    EXPECT_EQ(crashes[0]["user"].AsString(), "user-1");
    EXPECT_EQ(crashes[1]["line"].AsString(), "line with \"quotes\"\nand a break");
}

TEST_F(PlatformTest, RewardedVideoCountsDownInRealTime) {
    Platform& p = Fresh();
    std::vector<Result> results;
    auto record = [&](Result r) { results.push_back(r); };

    EXPECT_TRUE(p.rewardedVideo.IsAvailable());
    p.rewardedVideo.Show(record);
    EXPECT_TRUE(p.rewardedVideo.IsShowing());
    EXPECT_FLOAT_EQ(p.rewardedVideo.RemainingSeconds(), 5.0f);
    p.rewardedVideo.Show(record);  // one at a time
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed}));
    for (int i = 0; i < 4; ++i) p.Update(1.0f);
    EXPECT_TRUE(p.rewardedVideo.IsShowing());
    EXPECT_FLOAT_EQ(p.rewardedVideo.RemainingSeconds(), 1.0f);
    p.Update(-3.0f);  // a bad delta does not rewind
    p.Update(1.0f);
    EXPECT_FALSE(p.rewardedVideo.IsShowing());
    p.Update(1.0f);
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed, Result::Completed}));

    // Skipped early; the callback may start the next video at once.
    results.clear();
    p.settings.Set("adsSeconds", "2");
    p.rewardedVideo.Show([&](Result r) {
        results.push_back(r);
        p.rewardedVideo.Show(record);
    });
    p.rewardedVideo.Skip();
    EXPECT_TRUE(p.rewardedVideo.IsShowing());
    p.Update(2.0f);
    EXPECT_EQ(results, (std::vector<Result>{Result::Skipped, Result::Completed}));

    results.clear();
    p.settings.Set("adsAvailable", "false");
    EXPECT_FALSE(p.rewardedVideo.IsAvailable());
    p.rewardedVideo.Show(record);
    EXPECT_FALSE(p.rewardedVideo.IsShowing());
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed}));
}

TEST_F(PlatformTest, LinksOpenOnlyAddressesFromTheSettings) {
    Platform& p = Fresh();
    EXPECT_TRUE(p.IsHeadless());
    Browser::RegisterLink("terms", "policyHost", "/terms.html");
    Browser::RegisterLink("forum", "forumHost", "/board");
    Browser::RegisterLink("privacy", "policyHost", "/old.html");
    Browser::RegisterLink("privacy", "policyHost", "/privacy.html");  // registered again: the later path
    // No host configured: the tap opens nothing and says so, with a warning and no error line.
    Log::Clear();
    EXPECT_FALSE(p.browser.OpenLink("terms"));
    EXPECT_TRUE(Log::Contains("링크 terms의 주소가 설정에 없어 열지 않습니다"));
    for (const engine::LogLine& line : Log::Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    p.settings.Set("policyHost", "https://policy.example/");
    p.settings.Set("forumHost", "https://forum.example");
    p.settings.Set("links.notice", "https://notice.example/page?a=1&b=2");

    struct Case {
        const char* name;
        const char* address;
    };
    for (auto c : std::vector<Case>{{"terms", "https://policy.example/terms.html"},
                                    {"privacy", "https://policy.example/privacy.html"},
                                    {"forum", "https://forum.example/board"},
                                    {"notice", "https://notice.example/page?a=1&b=2"}}) {
        EXPECT_TRUE(p.browser.OpenLink(c.name)) << c.name;
        EXPECT_EQ(p.browser.LastOpened(), c.address);
    }
    EXPECT_TRUE(Log::Contains("https://policy.example/terms.html"));
    EXPECT_FALSE(p.browser.OpenLink("https://evil.example"));  // a name, not an address
    EXPECT_FALSE(p.browser.OpenLink("unknown"));

    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://a.example/ x", "https://a\n.example",
                            "--help", "https://", "ftp://files.example"}) {
        p.settings.Set("links.bad", bad);
        EXPECT_FALSE(p.browser.OpenLink("bad")) << bad;
    }
}

TEST_F(PlatformTest, TheBrowserGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in browser that writes each of its arguments on a line of its own.
    const fs::path script = dir / "fake-browser";
    const fs::path out = dir / "args.txt";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string() << ".part'; done\nmv '"
          << out.string() << ".part' '" << out.string() << "'\n";
    }
    chmod(script.c_str(), 0700);

    Platform& p = Fresh();
    p.SetHeadless(false);
    p.browser.SetProgramForTest(script.string());
    const std::string address = "https://a.example/$(touch${IFS}" + (dir / "pwned").string() + ");x|y&z`id`";
    p.settings.Set("links.test", address);
    ASSERT_TRUE(p.browser.OpenLink("test"));
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(out), address + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    p.browser.SetProgramForTest((dir / "no-such-browser").string());
    EXPECT_FALSE(p.browser.OpenLink("test"));
}

TEST_F(PlatformTest, PlatformKeepsEverythingUnderItsSaveDirAndFlushesPendingChanges) {
    Platform& p = Fresh();
    EXPECT_EQ(&Platform::Get(), &p);
    p.prefs.SetInt("graphic", 4);
    p.cloud.Initialize();
    p.cloud.SetBool("policy", true);
    p.Update(1.0f / 60.0f);  // a changed cloud store is written at the end of the frame
    EXPECT_EQ(ReadFile(dir / "cloud" / "cloud.json"), R"({"policy":true})");
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));  // preferences wait for a save, like a phone's
    p.Flush();
    EXPECT_EQ(ReadFile(dir / "prefs.json"), R"({"graphic":4})");

    // The cloud store may live in any synced folder; the setting cloudFail makes it fail to start.
    WriteFile(dir / "settings.json", R"({"cloudDir":")" + (dir / "synced").string() + R"(","cloudFail":true})");
    Platform& q = Fresh();
    EXPECT_EQ(q.cloud.File(), dir / "synced" / "cloud.json");
    bool ok = true;
    q.cloud.Initialize([&](bool result) { ok = result; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(q.prefs.GetInt("graphic"), 4);
}
