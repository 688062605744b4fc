// The monkey over the whole game: random taps, drags and keys from a new game on, in the city and in
// the battles it offers, from a few seeds. No error line may follow a player's action and every screen
// reached must have a way out. The normal run plays a few game minutes; with MAYORHERO_MONKEY_LONG set
// (scripts/monkey) each seed plays an hour, from the seeds in MAYORHERO_MONKEY_SEEDS ("1,2,3,4,5,6");
// MAYORHERO_MONKEY_SECONDS sets another span.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/UITestKit.h"
#include "support/Monkey.h"
#include "support/TempDirTest.h"

namespace {

bool LongForm() {
    const char* value = std::getenv("MAYORHERO_MONKEY_LONG");
    return value && *value && std::string(value) != "0";
}

std::vector<uint64_t> Seeds() {
    const char* listed = std::getenv("MAYORHERO_MONKEY_SEEDS");
    std::vector<uint64_t> seeds;
    if (listed && *listed) {
        std::stringstream in(listed);
        std::string item;
        while (std::getline(in, item, ','))
            if (!item.empty()) seeds.push_back(std::stoull(item));
    }
    if (seeds.empty()) seeds = LongForm() ? std::vector<uint64_t>{1, 2, 3, 4, 5, 6} : std::vector<uint64_t>{1, 2, 3};
    return seeds;
}

class MonkeyRun : public TempDirTest {
protected:
    MonkeyReport Play(uint64_t seed, float gameSeconds) {
        WipeSaveDir();
        MonkeyOptions options;
        options.saveDir = saveDir;
        options.seed = seed;
        options.gameSeconds = gameSeconds;
        Monkey monkey(options);
        MonkeyReport report = monkey.Run();
        std::printf("%s\n", report.Summary().c_str());
        std::fflush(stdout);
        return report;
    }
};

}  // namespace

TEST_F(MonkeyRun, RandomPlayFromANewGameFindsNoErrorAndNoScreenWithoutAWayOut) {
    const char* asked = std::getenv("MAYORHERO_MONKEY_SECONDS");
    const float seconds = asked && *asked ? std::stof(asked) : LongForm() ? 3600.0f : 100.0f;
    int battles = 0;
    for (uint64_t seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const MonkeyReport report = Play(seed, seconds);
        // The summary above has the details.
        EXPECT_GE(report.gameSeconds, seconds);
        EXPECT_TRUE(report.scenes.count("LocalMap"));
        EXPECT_GT(report.controlTaps, 0);
        EXPECT_TRUE(report.errors.empty()) << report.errors.size() << " error lines";
        EXPECT_TRUE(report.stuck.empty()) << report.stuck.size() << " screens without a way out";
        battles += report.battles;
    }
    EXPECT_GT(battles, 0) << "the monkey never went from the city into a battle";
}

// The monkey's own check: a screen with no way out is reported (and the game started again), a
// screen whose only way out is one button is left by it.
TEST_F(MonkeyRun, AScreenWithoutAWayOutIsReportedAndOneWithAButtonIsNot) {
    for (const bool withButton : {false, true}) {
        SCOPED_TRACE(withButton ? "with a close button" : "without a way out");
        WipeSaveDir();
        MonkeyOptions options;
        options.saveDir = saveDir;
        options.seed = 7;
        options.gameSeconds = 45.0f;
        options.stuckAfterSeconds = 8.0f;
        int trapped = 0;
        options.inCity = [&] {
            if (trapped++ > 0) return;  // once: after a restart the city is left alone
            engine::SceneRegistry::Register("Trap", [withButton] {
                engine::Canvas* canvas = uitest::MakeCanvas("TrapCanvas");
                uitest::MakeCover("cover", canvas->gameObject);
                if (withButton)
                    uitest::MakeButton("btnClose", canvas->gameObject, {700.0f, 300.0f})->OnClick().AddListener([] {
                        engine::World::Get().LoadScene("LocalMap");
                    });
            });
            engine::World::Get().LoadSceneNow("Trap");
        };
        Monkey monkey(options);
        const MonkeyReport report = monkey.Run();
        EXPECT_TRUE(report.scenes.count("Trap")) << report.Summary();
        if (withButton) {
            EXPECT_TRUE(report.stuck.empty()) << report.Summary();
            EXPECT_TRUE(report.scenesLeft.count("Trap")) << report.Summary();
        } else {
            ASSERT_EQ(report.stuck.size(), 1u) << report.Summary();
            EXPECT_NE(report.stuck[0].find("Trap"), std::string::npos) << report.stuck[0];
            EXPECT_EQ(report.restarts, 1);
        }
    }
}
