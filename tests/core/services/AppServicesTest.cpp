// The app services: the crash logger's user id and error forwarding, the analytics door, the vault
// notification and the analytics dependency check.
#include <fstream>
#include <string>
#include <vector>

#include "core/services/AnalyticsManager.h"
#include "core/services/LogCollector.h"
#include "core/services/NoticeController.h"
#include "core/services/TelemetryInitializer.h"
#include "engine/scene/Scene.h"
#include "support/GameTestWorld.h"

namespace {

// Reads a file with one JSON value per line. Lines that do not parse are skipped and a missing
// file gives an empty list, so the counts in the tests are counts of well-formed records.
std::vector<engine::Json> JsonLines(const std::filesystem::path& file) {
    std::vector<engine::Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (auto node = engine::Json::Parse(line)) lines.push_back(*node);
    return lines;
}

// Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12 joined by dashes.
bool IsUuidText(const std::string& text) {
    // 32 digits and 4 dashes. Checking the length first also means a text that is cut short cannot
    // pass the loop below.
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each dash follows its group: 8, then 8 + 1 + 4 = 13, then 18, then 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // A dash position accepts nothing but a dash; any other position accepts a digit or a to
        // f, so upper-case letters are refused.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

using AppServices = GameTestWorld;

TEST_F(AppServices, UserIdIsMadeOnceAndKeptAcrossRuns) {
    LogCollector* collector = LogCollector::Create();
    const std::string first = collector->userId;
    EXPECT_EQ(first.size(), 36u);
    EXPECT_TRUE(IsUuidText(first)) << first;
    EXPECT_EQ(engine::Platform::Get().crashReport.UserId(), first);
    // Fresh ids differ, so the equal ids after the restart below must come from storage and not
    // from a fixed value.
    EXPECT_NE(LogCollector::NewUserId(), first);

    // Stored at once: a run that ends without a flush still finds it.
    engine::Platform::Reset(saveDir);
    // The platform was just reset over the same folder, so this value comes from disk and not from
    // the memory of the first run.
    EXPECT_EQ(engine::Platform::Get().prefs.GetString("UserId_release"), first);
    NewRun();
    EXPECT_EQ(LogCollector::Create()->userId, first);

    // The analytics lines carry it.
    AnalyticsManager::Create()->EventLogSingle("Tutorial_No");
    auto events = JsonLines(saveDir / "analytics.jsonl");
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["user"].AsString(), first);
}

TEST_F(AppServices, OnlyErrorLinesReachTheCrashReport) {
    LogCollector* collector = LogCollector::Create();
    // A second collector (another scene's) is a duplicate: it goes and forwards nothing.
    auto* duplicate = engine::GameObject::Create("LogCollector")->AddComponent<LogCollector>();
    // Compared before the next frame, which removes the duplicate; the pointer is not used after
    // that.
    EXPECT_NE(duplicate, LogCollector::Instance());
    world->RunFrames(1);

    engine::Log::Info("평범한 줄");
    engine::Log::Warning("경고 줄");
    engine::Log::Error("맵이 초기화되는 버그 발생!");
    auto lines = JsonLines(saveDir / "crash.log");
    // Three calls, one record: the information and warning lines are filtered out, and a duplicate
    // that still listened would have made it two.
    ASSERT_EQ(lines.size(), 1u);
    // The report carries the level prefix, while myLog keeps the bare message.
    EXPECT_EQ(lines[0]["line"].AsString(), "[Error] : 맵이 초기화되는 버그 발생!");
    EXPECT_EQ(collector->myLog, "맵이 초기화되는 버그 발생!");

    // Disabled, it forwards nothing; enabled again, it does.
    collector->SetEnabled(false);
    engine::Log::Error("꺼진 동안");
    collector->SetEnabled(true);
    engine::Log::Error("다시 켜짐");
    lines = JsonLines(saveDir / "crash.log");
    // The file grows by appending, so index 1 is the newest record. Had the line logged while
    // disabled got through, there would be three.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["line"].AsString(), "[Error] : 다시 켜짐");

    // Once it is gone, errors are no longer forwarded.
    engine::Destroy(collector->gameObject);
    // Destruction is completed by running a frame; only then is the instance checked and the next
    // error logged.
    world->RunFrames(1);
    EXPECT_EQ(LogCollector::Instance(), nullptr);
    engine::Log::Error("없어진 뒤");
    EXPECT_EQ(JsonLines(saveDir / "crash.log").size(), 2u);
}

TEST_F(AppServices, AListenerThatLogsDoesNotLoop) {
    int calls = 0;
    // The listener holds a reference to the local counter, so it has to be removed before the test
    // ends. The returned id is what removes it.
    const int id = engine::Log::AddListener([&](engine::LogLevel, std::string_view) {
        ++calls;
        // Logging from inside a listener would call it again without end if nested lines were
        // delivered to it. The count of 1 below shows they are not, and Contains shows the nested
        // line is still recorded.
        engine::Log::Error("리스너가 쓴 줄");
    });
    engine::Log::Error("첫 줄");
    engine::Log::RemoveListener(id);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine::Log::Contains("리스너가 쓴 줄"));
    engine::Log::Error("제거 뒤");
    EXPECT_EQ(calls, 1);
}

TEST_F(AppServices, AnalyticsEventsWithTheirParameter) {
    AnalyticsManager* analytics = AnalyticsManager::Create();
    auto* duplicate = engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::Instance(), analytics);
    EXPECT_NE(duplicate, analytics);

    analytics->EventLogSingle("Ads_Mayor");
    // The type of the third argument picks the overload: int, float or string. Each writes its own
    // confirmation line, and all three are looked for below.
    analytics->EventLog("count", "n", 3);
    analytics->EventLog("boss_1_clear", "attack", 12.5f);
    analytics->EventLog("Buy_Item", "VIP", std::string("item_01"));
    auto events = JsonLines(saveDir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["event"].AsString(), "Ads_Mayor");
    // An event without a parameter has no "params" key at all, not an empty object.
    EXPECT_FALSE(events[0].Has("params"));
    EXPECT_EQ(events[1]["params"]["n"].AsInt(), 3);
    EXPECT_FLOAT_EQ(events[2]["params"]["attack"].AsFloat(), 12.5f);
    EXPECT_EQ(events[3]["params"]["VIP"].AsString(), "item_01");
    for (const char* line : {"int 로그 전송", "float 로그 전송", "string 로그 전송"})
        EXPECT_TRUE(engine::Log::Contains(line));

    // Not kept across scenes: the next scene makes its own.
    engine::SceneRegistry::Register("Empty", [] {});
    world->LoadSceneNow("Empty");
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
}

TEST_F(AppServices, VaultNotificationReplacesWhatWasScheduled) {
    auto& notifications = engine::Platform::Get().notifications;
    // Stands for a notification left over from an earlier run, an hour ahead, so only the
    // controller's creation can remove it.
    notifications.Schedule("old", "지난 알림", 3600, 5);
    // Read before the notices are scheduled, so their fire times may be slightly later; hence the
    // tolerance of 2 seconds below.
    const int64_t now = engine::Platform::Get().Now();

    auto* notice = engine::GameObject::Create("NoticeController")->AddComponent<NoticeController>();
    EXPECT_TRUE(notifications.Pending().empty());  // cancelled as it was created
    world->RunSeconds(1.0f);
    EXPECT_TRUE(notifications.Pending().empty());  // its start schedules nothing

    // The income service's notice at quit, hours ahead.
    notice->SetNotice(3600);
    // A second call adds a notice and does not replace the first: one fires after 3600 seconds,
    // the other after 10800.
    notice->SetNotice(3 * 3600);
    ASSERT_EQ(notifications.Pending().size(), 2u);
    const auto& vault = notifications.Pending()[0];
    EXPECT_EQ(vault.title, "시장과 영웅");  // the game's name, as the window's title
    EXPECT_EQ(vault.text, "도시 금고가 가득 찼습니다. 금고에 저장되어있는 자원을 수령해주세요!");
    EXPECT_NEAR(static_cast<double>(vault.fireTime), static_cast<double>(now + 3600), 2.0);
    // Distinct ids let the cancel below take away one notice and leave the other.
    EXPECT_NE(notifications.Pending()[0].id, notifications.Pending()[1].id);
    EXPECT_NEAR(static_cast<double>(notifications.Pending()[1].fireTime), static_cast<double>(now + 3 * 3600), 2.0);
    notice->CancelLocalNotification(notifications.Pending()[1].id);
    EXPECT_EQ(notifications.Pending().size(), 1u);

    // Already due: removed as shown; still ahead: kept.
    notice->SetNotice(-60);
    notice->ClearNotifications();
    ASSERT_EQ(notifications.Pending().size(), 1u);
    EXPECT_EQ(notifications.Pending()[0].text, kVaultNoticeBody);

    auto* second = engine::GameObject::Create("NoticeController")->AddComponent<NoticeController>();
    EXPECT_EQ(NoticeController::Instance(), notice);
    // The second controller does not become the instance, yet its creation cancels what was
    // pending.
    EXPECT_TRUE(notifications.Pending().empty());
    (void)second;
}

TEST_F(AppServices, TelemetryCheckLogsAFailureAndTheGameGoesOn) {
    // The check creates the missing folder itself; the analytics file need not exist.
    EXPECT_EQ(TelemetryInitializer::CheckAndFixDependencies(saveDir / "new" / "analytics.jsonl"),
              TelemetryDependencyStatus::Available);
    EXPECT_TRUE(std::filesystem::is_directory(saveDir / "new"));

    // A file where the folder should be.
    { std::ofstream(saveDir / "blocked") << "x"; }
    // The folder path is taken by a plain file, so it cannot be created. The stream above was
    // closed by its own block, which puts the file on disk before the check.
    EXPECT_EQ(TelemetryInitializer::CheckAndFixDependencies(saveDir / "blocked" / "analytics.jsonl"),
              TelemetryDependencyStatus::UnavailableMissing);

    // In a scene: no error over the normal save directory.
    engine::GameObject::Create("TelemetryInitializer")->AddComponent<TelemetryInitializer>();
    world->RunFrames(3);
    // Must come before the blocked run below: Contains searches what has been logged, and the
    // failure line would then be found.
    EXPECT_FALSE(engine::Log::Contains("Could not resolve all Telemetry dependencies"));
    // The save folder gives way to a file of the same name, the same obstacle as above but met by
    // the component in a running scene.
    std::filesystem::remove_all(saveDir);
    { std::ofstream(saveDir) << "x"; }
    engine::GameObject::Create("TelemetryInitializer")->AddComponent<TelemetryInitializer>();
    world->RunFrames(3);
    EXPECT_TRUE(engine::Log::Contains("Could not resolve all Telemetry dependencies: UnavailableMissing"));
    std::filesystem::remove(saveDir);
    // Puts back the folder that the test replaced, so later steps find a directory at saveDir
    // again.
    std::filesystem::create_directories(saveDir);
}
