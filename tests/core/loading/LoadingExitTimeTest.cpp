// Leaving a scene through the loading page records the exit time in the player record first.
#include "support/GameTestWorld.h"

#include "core/shell/LoadingPageScript.h"
#include "engine/scene/Scene.h"

class LoadingExitTime : public GameTestWorld {};

TEST_F(LoadingExitTime, StartLoadingSavesTheExitTimeOfTheLiveGame) {
    engine::SceneRegistry::Register("ExitTimeTestCity", [] {});
    GameManager* game = StartGame("");
    ASSERT_NE(game, nullptr);
    LoadingPageScript* page = LoadingPageScript::Create();
    world->RunFrames(1);
    clock->Advance(500.0);
    const int64_t now = engine::Clock::Current().EpochSeconds();
    ASSERT_NE(game->dataJSON["ID"]["EXIT_TIME"].AsLong(), now);
    page->StartLoading("ExitTimeTestCity", "이 동  중", "NOW MOVING");
    EXPECT_EQ(game->dataJSON["ID"]["EXIT_TIME"].AsLong(), now);
}
