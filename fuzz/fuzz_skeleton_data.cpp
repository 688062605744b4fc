// Fuzzes the figure files (data/anim/<key>.json): any text read as skeleton data, checked as an enemy
// figure against each kind of attack AI, and every animation it holds played and posed on both tracks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/enemies/EnemyFigureCheck.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    auto figure = engine::SkeletonData::Parse(text, "fuzz", &problems);
    if (figure) {
        for (const char* ai : {"MeleeAI", "RangeAI", "TankerRushAI"}) CheckEnemyFigure("experimental", ai, *figure, problems);
        engine::Skeleton skeleton(figure);
        int played = 0;
        for (const engine::AnimationData& animation : figure->animations) {
            if (++played > 16) break;
            skeleton.SetAnimation(played % 2, animation.name, played % 3 == 0);
            ++engine::Time::frameCount;
            skeleton.Advance(animation.duration * 0.5f + 0.05f);
            (void)skeleton.Pose();
            (void)skeleton.AnimationDuration(animation.name);
        }
        skeleton.SetEmptyAnimation(1, 0.0f);
        ++engine::Time::frameCount;
        skeleton.Advance(0.1f);
        (void)skeleton.Pose();
    }
    engine::Log::Clear();
    return 0;
}
