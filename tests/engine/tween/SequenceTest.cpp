// Sequences: callbacks and tweens at their times, joins, big frames, loops, and kills from inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {
// Builds timelines from tweens, pauses and callbacks, steps a World by hand and checks what ran,
// when and in what order. Items go in before the first run call, because a sequence that has
// started takes no more, as the last test shows. Callbacks write to locals captured by reference,
// so these must live as long as the world is run. An event due between two frames fires in the
// frame that passes it, and this constant is the width of that window.
constexpr float kFrame = 1.0f / 60.0f;

struct Mark {
    std::string name;
    double time;
};
}  // namespace

// The hit-source swing of the game: wait, reach out, snap home, reset.
TEST(Sequences, CallbacksAndTweensRunAtTheirTimes) {
    World world;
    GameObject* hitSource = GameObject::Create("HitSource");
    std::vector<Mark> marks;
    // The returned closure copies the name, as the parameter is gone once mark returns, and reads
    // the clock when it fires, not when it is built.
    auto mark = [&](std::string name) { return [&marks, name] { marks.push_back({name, Time::time}); }; };
    Sequence s = Sequence::Create();
    s.AppendInterval(0.1f)
        .AppendCallback(mark("reach"))
        .Append(DOLocalMoveZ(hitSource, 2.0f, 0.1f))
        .Append(DOLocalMoveZ(hitSource, 0.0f, 0.0f).OnComplete(mark("home")))
        .AppendCallback(mark("reset"))
        .InsertCallback(0.05f, mark("inserted"));
    s.OnComplete(mark("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);

    world.RunSeconds(0.15f);
    EXPECT_GT(hitSource->transform.localPosition.z, 0.5f);
    world.RunSeconds(0.1f);
    EXPECT_EQ(hitSource->transform.localPosition.z, 0.0f);

    // Three marks share 0.2 s: the zero-length move ends first, the callback appended after it
    // follows, and the sequence's own completion comes last. "inserted" leads although it was
    // added last.
    std::vector<Mark> expected{{"inserted", 0.05}, {"reach", 0.1}, {"home", 0.2}, {"reset", 0.2}, {"complete", 0.2}};
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(marks[i].name, expected[i].name);
        EXPECT_GE(marks[i].time, expected[i].time - 1e-5) << marks[i].name;    // never early
        EXPECT_LT(marks[i].time, expected[i].time + kFrame) << marks[i].name;  // within the frame it falls in
    }
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequences, BigFramesFireEveryCallbackOnceInTimelineOrder) {
    World world;
    GameObject* o = GameObject::Create("Box");
    std::vector<std::string> order;
    Sequence s = Sequence::Create();
    s.Append(DOLocalMoveX(o, 1.0f, 0.1f))
        .AppendCallback([&] { order.push_back("a"); })
        .Join(DOScale(o, 3.0f, 0.3f))
        .AppendInterval(0.05f)
        .AppendCallback([&] { order.push_back("b"); })
        .InsertCallback(0.0f, [&] { order.push_back("start"); });
    // "start" (0 s) and "a" (0.1 s) both fall inside the first 0.3 s frame, so one update must
    // fire several callbacks, sorted by time and not by the order they were added.
    world.RunFrames(2, 0.3f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "a", "b"}));
    EXPECT_EQ(o->transform.localPosition.x, 1.0f);
    EXPECT_EQ(o->transform.localScale, glm::vec3(3.0f));
}

TEST(Sequences, JoinRunsTogetherWithTheLastAppended) {
    World world;
    GameObject* box = GameObject::Create("TitleBox");
    box->transform.localScale = glm::vec3(0.0f, 1.0f, 1.0f);
    float alpha = 0.0f;
    Sequence s = Sequence::Create();
    s.Append(DOScaleX(box, 1.0f, 1.0f).SetEase(Ease::OutQuint))
        .Join(DOFade(
            box, [&] { return alpha; }, [&](const float& a) { alpha = a; }, 1.0f, 0.5f));
    world.RunSeconds(0.55f);
    // The fade is done at 0.5 s only if it started at 0 along with the scale. Appended instead, it
    // would start at 1 s and alpha would still be 0 here.
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_LT(box->transform.localScale.x, 1.0f);
    world.RunSeconds(0.5f);
    EXPECT_EQ(box->transform.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

TEST(Sequences, RestartLoopsFireCallbacksOncePerPass) {
    World world;
    int ticks = 0, completions = 0;
    Sequence s = Sequence::Create();
    s.AppendInterval(0.25f).AppendCallback([&] { ++ticks; });
    s.SetLoops(4).OnComplete([&] { ++completions; });
    world.RunSeconds(0.6f);
    EXPECT_EQ(ticks, 2);
    // Passes end at 0.25, 0.5, 0.75 and 1.0 s. The frames reach 0.9, 1.2 and 1.5 s, so the third
    // and fourth ticks fall in the first two and the last adds none.
    world.RunFrames(3, 0.3f);  // big frames across pass boundaries
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(completions, 1);
}

TEST(Sequences, KillFromACallbackStopsTheRestAndCompleteRunsIt) {
    World world;
    std::vector<std::string> order;
    Sequence first = Sequence::Create();
    first.AppendCallback([&] {
        order.push_back("first");
        first.Kill();
    });
    first.AppendInterval(0.1f).AppendCallback([&] { order.push_back("never"); });
    world.RunSeconds(0.5f);
    EXPECT_EQ(order, std::vector<std::string>{"first"});

    order.clear();
    Sequence second = Sequence::Create();
    second.AppendInterval(1.0f).AppendCallback([&] { order.push_back("late"); });
    second.OnComplete([&] { order.push_back("done"); });
    world.RunSeconds(0.1f);
    // Passing true runs what is still due, the callback at 1 s and then OnComplete, at once.
    second.Kill(true);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "done"}));
}

TEST(Sequences, KillByTargetReachesTweensInsideAndItemsCannotBeAddedLate) {
    World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Sequence s = Sequence::Create();
    s.Append(DOLocalMoveX(a, 1.0f, 1.0f)).Join(DOLocalMoveX(b, 1.0f, 1.0f));
    world.RunSeconds(0.2f);
    EXPECT_TRUE(TweenSystem::IsTweening(a));
    // The count is 1 because only the inner tween has this target; the sequence lives on and still
    // moves b.
    EXPECT_EQ(TweenSystem::Kill(a), 1);
    float aStopped = a->transform.localPosition.x;
    s.Append(DOLocalMoveX(b, -5.0f, 1.0f));  // too late: logged and left out
    world.RunSeconds(1.0f);
    EXPECT_EQ(a->transform.localPosition.x, aStopped);
    EXPECT_EQ(b->transform.localPosition.x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}
