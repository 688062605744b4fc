// Tweens: exact ends for every ease, loops, delays, clocks, kill by target, destroyed targets and routines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {
// Runs single tweens against a hand-stepped World and checks where values land, when callbacks
// fire and what ends a tween early. A tween either moves a GameObject or reads and writes a plain
// variable through a getter and a setter, which hold references to locals of the test. Values in
// mid-motion are compared with a tolerance of about a frame's travel, while end values are
// compared with exact equality, since a finished tween must leave the given target and not a
// rounded neighbour. Run times go a little past each expected end, so that the last frame is
// included.
constexpr float kFrame = 1.0f / 60.0f;
// Room for rounding when a fixed-step time in double is compared with a decimal such as 0.1.
constexpr double kSlack = 1e-5;

// Feeds both the curve test and the landing test, so an ease that is not listed here is checked by
// neither. The vector is built on the first call and shared after that.
const std::vector<Ease>& AllEases() {
    static const std::vector<Ease> eases{Ease::Linear,    Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                                         Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InQuint,
                                         Ease::OutQuint,  Ease::InOutQuint, Ease::InSine,     Ease::OutSine,
                                         Ease::InOutSine, Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo};
    return eases;
}

// Adds nothing to Component; it is there because StartRoutine is called on a component.
struct Host : Component {};
}  // namespace

TEST(Ease, CurvesStartAtZeroEndAtOneAndRiseInBetween) {
    for (Ease ease : AllEases()) {
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // Input outside 0..1 is clamped, so a frame that overshoots the end of a tween cannot push
        // the value past its target.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f);
        float previous = 0.0f;
        for (int i = 1; i < 100; ++i) {
            float v = EaseValue(ease, static_cast<float>(i) / 100.0f);
            // The small allowance lets neighbouring samples dip by float rounding without counting
            // as a falling curve.
            EXPECT_GE(v, previous - 1e-6f) << static_cast<int>(ease) << " at " << i;
            EXPECT_LE(v, 1.0f);
            previous = v;
        }
    }
    struct Case {
        Ease ease;
        float half;
    };
    // Worked by hand at t = 0.5: InQuad is 0.5 squared = 0.25, OutQuad mirrors it as 1 - 0.25 =
    // 0.75, and OutQuint is 1 - 0.5^5 = 31/32. The InOut curves are symmetric, so they pass
    // through 0.5.
    for (auto c : std::vector<Case>{{Ease::Linear, 0.5f},
                                    {Ease::InQuad, 0.25f},
                                    {Ease::OutQuad, 0.75f},
                                    {Ease::InCubic, 0.125f},
                                    {Ease::OutQuint, 1.0f - 1.0f / 32.0f},
                                    {Ease::InOutSine, 0.5f},
                                    {Ease::InOutExpo, 0.5f},
                                    {Ease::InOutQuint, 0.5f}})
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-6f);
    EXPECT_EQ(EaseFromName("OutQuint"), Ease::OutQuint);
    // Names are matched by exact case; an unknown one gives an empty optional, not a default ease.
    EXPECT_FALSE(EaseFromName("outquint").has_value());
}

TEST(Tweens, EveryEaseLandsExactlyOnItsTarget) {
    World world;
    // Most such decimals have no exact float form, so start + (to - start) can miss the target by
    // a rounding step. The equality checks below hold only if the end value itself is written.
    const glm::vec3 to(1.3f, -2.7f, 0.1f);
    std::vector<GameObject*> objects;
    std::vector<Tween> tweens;
    for (Ease ease : AllEases()) {
        GameObject* o = GameObject::Create("Mover");
        o->transform.localPosition = glm::vec3(0.3f, 0.7f, -9.1f);
        // 0.37 s is 22.2 frames, so the end falls between two frames and the last step has to stop
        // at the target instead of running over it.
        tweens.push_back(DOLocalMove(o, to, 0.37f).SetEase(ease));
        objects.push_back(o);
    }
    float alpha = 0.9f;
    // A null target is allowed here: the getter and setter do the work, and the tween is simply
    // tied to no object.
    Tween fade = DOFade(
                     nullptr, [&] { return alpha; }, [&](const float& a) { alpha = a; }, 0.123f, 0.29f)
                     .SetEase(Ease::InOutExpo);
    world.RunSeconds(0.2f);
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_NE(objects[i]->transform.localPosition, to);
        EXPECT_TRUE(tweens[i].IsPlaying());
    }
    world.RunSeconds(0.2f);
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->transform.localPosition, to) << "ease " << i;
        EXPECT_FALSE(tweens[i].IsActive());
        // The handle still answers after the tween has ended, and tells completion apart from a
        // mere stop.
        EXPECT_TRUE(tweens[i].IsComplete());
    }
    EXPECT_EQ(alpha, 0.123f);
}

TEST(Tweens, LoopsEndWhereTheirLastPassEnds) {
    World world;
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // The loop count is the number of passes. With Yoyo each second pass runs backwards, so 2
    // passes end at the start value -1.5 and 3 end at 5. Restart always ends at 5.
    std::vector<Case> cases{
        {1, LoopType::Yoyo, 5.0f}, {2, LoopType::Yoyo, -1.5f}, {3, LoopType::Yoyo, 5.0f}, {3, LoopType::Restart, 5.0f}};
    std::vector<float> values(cases.size(), -1.5f);
    std::vector<int> completions(cases.size(), 0);
    // Each closure copies i, since the loop variable is gone by the time the tween runs, but
    // refers to the shared vectors.
    for (size_t i = 0; i < cases.size(); ++i)
        TweenFloat(
            nullptr, [&values, i] { return values[i]; }, [&values, i](const float& v) { values[i] = v; }, 5.0f, 0.25f)
            .SetLoops(cases[i].loops, cases[i].type)
            .SetEase(Ease::InOutSine)
            .OnComplete([&completions, i] { ++completions[i]; });
    world.RunSeconds(1.0f);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(values[i], cases[i].end) << "case " << i;
        // OnComplete belongs to the whole tween, so three passes still give one call.
        EXPECT_EQ(completions[i], 1);
    }
}

TEST(Tweens, EndlessLoopRunsUntilKilledAndYoyoComesBack) {
    World world;
    float value = 0.0f;
    bool completed = false;
    Tween tween = TweenFloat(
                      nullptr, [&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 0.5f)
                      .SetLoops(-1, LoopType::Yoyo)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { completed = true; });
    world.RunSeconds(0.75f);  // half way back in the second pass
    // 0.75 s is one pass up and half a pass down, so 1 - 0.5 = 0.5. A frame moves the value by
    // (1/60) / 0.5, about 0.033, which the tolerance covers.
    EXPECT_NEAR(value, 0.5f, 0.04f);
    world.RunSeconds(10.0f);
    EXPECT_TRUE(tween.IsActive());
    // A plain Kill leaves the value where it is and skips OnComplete.
    tween.Kill();
    float frozen = value;
    world.RunSeconds(0.3f);
    EXPECT_EQ(value, frozen);
    EXPECT_FALSE(completed);
}

TEST(Tweens, DelayWaitsAndTakesTheStartValueWhenItBegins) {
    World world;
    GameObject* o = GameObject::Create("Mover");
    Tween tween = DOLocalMoveX(o, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    world.RunSeconds(0.25f);
    EXPECT_EQ(o->transform.localPosition.x, 0.0f);
    o->transform.localPosition = glm::vec3(4.0f, 3.0f, 0.0f);  // moved by someone else during the delay
    world.RunSeconds(0.75f);                                   // half way through the motion
    // 0.5 s into the motion from 4 to 10 gives 4 + 6 * 0.5 = 7. A start value taken at creation
    // would give 5.
    EXPECT_NEAR(o->transform.localPosition.x, 7.0f, 0.15f);
    EXPECT_EQ(o->transform.localPosition.y, 3.0f);  // a one-axis move leaves the other axes alone
    world.RunSeconds(0.6f);
    EXPECT_EQ(o->transform.localPosition.x, 10.0f);
}

TEST(Tweens, UnscaledTweenIgnoresTheTimeScaleAndScaledOneFollowsIt) {
    World world;
    GameObject* a = GameObject::Create("Scaled");
    GameObject* b = GameObject::Create("Unscaled");
    DOLocalMoveY(a, 1.0f, 1.0f);
    DOLocalMoveY(b, 1.0f, 1.0f).SetUpdate(true);
    Time::timeScale = 0.0f;
    world.RunSeconds(1.1f);
    EXPECT_EQ(a->transform.localPosition.y, 0.0f);
    EXPECT_EQ(b->transform.localPosition.y, 1.0f);
    Time::timeScale = 2.0f;
    // 0.55 s at double speed is 1.1 s of scaled time, enough for the 1 s tween that stood still
    // until now.
    world.RunSeconds(0.55f);
    EXPECT_EQ(a->transform.localPosition.y, 1.0f);
}

TEST(Tweens, FixedStepTweenMovesOnlyInFixedSteps) {
    World world;
    GameObject* o = GameObject::Create("Body");
    std::vector<double> updateTimes;
    // The callback runs inside the fixed step, so it can read fixedTime for the step that moved
    // the body.
    DOMoveX(o, 1.0f, 0.1f).SetFixed().SetEase(Ease::Linear).OnUpdate([&] {
        EXPECT_TRUE(Time::inFixedStep);
        updateTimes.push_back(Time::fixedTime);
    });
    world.RunSeconds(0.5f);
    ASSERT_EQ(updateTimes.size(), 5u);  // 0.1 s is five steps of 0.02 s
    EXPECT_NEAR(updateTimes.back(), 0.1, kSlack);
    EXPECT_EQ(o->transform.Position().x, 1.0f);
}

TEST(Tweens, LaterTweenOnTheSameValueWinsEachFrame) {
    World world;
    GameObject* o = GameObject::Create("Bar");
    DOScaleX(o, 10.0f, 1.0f).SetEase(Ease::Linear);
    world.RunSeconds(0.2f);
    // Both tweens write x in each frame and neither cancels the other; the one created later
    // writes last. At 0.5 s it is three quarters of the way to -3, and it ends at 0.6 s.
    DOScaleX(o, -3.0f, 0.4f).SetEase(Ease::Linear);
    world.RunSeconds(0.3f);
    EXPECT_LT(o->transform.localScale.x, 0.0f);  // the later one, heading for -3, stands
    world.RunSeconds(0.15f);
    EXPECT_GT(o->transform.localScale.x, 0.0f);  // the later one ended; the first one runs on
    world.RunSeconds(0.5f);
    EXPECT_EQ(o->transform.localScale.x, 10.0f);
}

TEST(Tweens, KillByTargetStopsOnlyThatObjectsTweens) {
    World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    int completions = 0;
    DOLocalMoveX(a, 5.0f, 1.0f).OnComplete([&] { ++completions; });
    DOScale(a, 2.0f, 1.0f).OnComplete([&] { ++completions; });
    DOLocalMoveX(b, 5.0f, 1.0f);
    world.RunSeconds(0.5f);
    EXPECT_TRUE(TweenSystem::IsTweening(a));
    float stoppedAt = a->transform.localPosition.x;
    // The return value counts the tweens killed: the move and the scale of a, but not the move of
    // b.
    EXPECT_EQ(TweenSystem::Kill(a), 2);
    EXPECT_FALSE(TweenSystem::IsTweening(a));
    world.RunSeconds(0.6f);
    EXPECT_EQ(a->transform.localPosition.x, stoppedAt);
    EXPECT_EQ(b->transform.localPosition.x, 5.0f);
    EXPECT_EQ(completions, 0);

    DOLocalMoveZ(a, 7.0f, 1.0f).OnComplete([&] { ++completions; });
    world.RunSeconds(0.1f);
    EXPECT_EQ(TweenSystem::Kill(a, true), 1);  // completing lands on the end at once
    EXPECT_EQ(a->transform.localPosition.z, 7.0f);
    EXPECT_EQ(completions, 1);
}

TEST(Tweens, DestroyedTargetEndsItsTweensWithoutCallbacks) {
    World world;
    GameObject* o = GameObject::Create("Doomed");
    GameObject* child = GameObject::Create("Child", o);
    int updates = 0, completions = 0;
    Tween own = DOLocalMove(o, glm::vec3(3.0f), 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    Tween ofChild = DOScale(child, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Sequence sequence = Sequence::Create();
    // The interval and callback have no object of their own, so SetTarget is what ties this
    // sequence to the life of o.
    sequence.AppendInterval(0.5f).AppendCallback([&] { ++completions; }).SetTarget(o);
    world.RunSeconds(0.25f);
    int updatesBefore = updates;
    Destroy(o);
    world.RunFrames(1);  // destroyed at the end of this frame
    world.RunSeconds(1.0f);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(ofChild.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    // Destroy takes effect at the end of a frame, so the tween may update once more before its
    // target goes.
    EXPECT_LE(updates, updatesBefore + 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenSystem::Current()->ActiveCount(), 0u);
}

TEST(Tweens, RoutineAwaitsTheEndOfATween) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    GameObject* o = GameObject::Create("Panel");
    double resumedAt = -1.0;
    float xWhenResumed = 0.0f;
    // The lambda captures nothing on purpose of lifetime: captures would live in this temporary,
    // which is gone before the routine resumes, while parameters are copied into the coroutine
    // frame.
    host->StartRoutine([](GameObject* panel, double* at, float* x) -> Routine {
        co_await DOLocalMoveX(panel, 750.0f, 0.5f).SetEase(Ease::OutQuint);
        *at = Time::time;
        *x = panel->transform.localPosition.x;
    }(o, &resumedAt, &xWhenResumed));
    world.RunSeconds(0.45f);
    EXPECT_LT(resumedAt, 0.0);
    world.RunSeconds(0.1f);
    // The routine resumes one frame after the tween ends, at about 0.517 s; half a frame of
    // tolerance rules out the frame before and the one after.
    EXPECT_NEAR(resumedAt, 0.5 + kFrame, kFrame / 2);
    EXPECT_EQ(xWhenResumed, 750.0f);

    // A killed tween also lets its routine go on.
    bool resumed = false;
    Tween endless = DOLocalMoveY(o, 1.0f, 1.0f).SetLoops(-1);
    host->StartRoutine([](Tween t, bool* flag) -> Routine {
        co_await t;
        *flag = true;
    }(endless, &resumed));
    world.RunSeconds(2.0f);
    EXPECT_FALSE(resumed);
    endless.Kill();
    world.RunFrames(1);
    EXPECT_TRUE(resumed);
}

TEST(Tweens, RotationTakesTheShortWayAndLandsOnTheGivenAngles) {
    World world;
    GameObject* o = GameObject::Create("Pivot");
    o->transform.localEulerAngles = glm::vec3(0.0f, 350.0f, 0.0f);
    // From 350 to 10 the plain difference is -340, so the short way is +20 and passes 360 at half
    // time. The end is stored as the given 10, not as 370.
    DOLocalRotate(o, glm::vec3(50.0f, 10.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    world.RunSeconds(0.5f);
    EXPECT_NEAR(o->transform.localEulerAngles.y, 360.0f, 0.5f);  // through 0, not back through 180
    EXPECT_NEAR(o->transform.localEulerAngles.x, 25.0f, 0.5f);
    world.RunSeconds(0.6f);
    EXPECT_EQ(o->transform.localEulerAngles, glm::vec3(50.0f, 10.0f, 0.0f));
}

TEST(Tweens, ShakeMovesAroundAndComesBackExactly) {
    World world;
    // A fixed seed makes the random path the same in each run.
    Random::SeedAll(7);
    GameObject* o = GameObject::Create("Background");
    const glm::vec3 home(1.5f, -2.0f, 0.25f);
    o->transform.localPosition = home;
    float farthest = 0.0f;
    DOShakePosition(o, 1.0f, glm::vec3(0.1f, 0.5f, 0.0f), 20, 10.0f, true).OnUpdate([&] {
        glm::vec3 offset = o->transform.localPosition - home;
        EXPECT_LE(std::abs(offset.x), 0.1f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.5f + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f);
        farthest = std::max(farthest, glm::length(offset));
    });
    world.RunSeconds(1.1f);
    // x alone can reach only 0.1, so a greater distance proves that y was shaken too.
    EXPECT_GT(farthest, 0.1f);
    EXPECT_EQ(o->transform.localPosition, home);
}

TEST(Tweens, BadArgumentsGiveInactiveTweensNotCrashes) {
    World world;
    EXPECT_FALSE(DOMove(nullptr, glm::vec3(1.0f), 1.0f).IsActive());
    Tween noSetter = TweenFloat(
        nullptr, [] { return 0.0f; }, nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(noSetter.IsActive());
    GameObject* o = GameObject::Create("Mover");
    Tween zero = DOLocalMoveX(o, 4.0f, 0.0f);  // "at once": lands on the next frame
    // A NaN duration acts like zero here: the value lands on the next frame instead of spreading
    // NaN into the position.
    Tween nan = DOLocalMoveY(o, 2.0f, std::nanf(""));
    world.RunFrames(1);
    EXPECT_EQ(o->transform.localPosition, glm::vec3(4.0f, 2.0f, 0.0f));
    Tween handle;  // an empty handle does nothing
    // Setters on an empty handle still return a handle, so a chain on a failed tween needs no
    // check.
    handle.SetEase(Ease::InQuad).Kill(true);
    EXPECT_FALSE(handle.IsActive());
}
