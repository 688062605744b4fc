// Skeletons: events at their times under skeleton and global speeds, loops, queues, mixes, skins and bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// Serves both as a frame length and as the tolerance for times: an event is heard in the first
// frame that reaches it, so it may come up to one frame late.
constexpr float kFrame = 1.0f / 60.0f;

// Reads straight from the test data folder, without Resources, so the data directory set there
// does not matter. A file that cannot be opened gives an empty string, not an error.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(MAYORHERO_TEST_DATA_DIR) + "/anim/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsed on the first call and then shared by the skeletons of all these tests. The static pointer
// keeps it alive across SkeletonData::ClearCache; it is const, so no test can change it for the
// next.
std::shared_ptr<const SkeletonData> Walker() {
    static auto data = SkeletonData::Parse(Fixture("walker.json"), "walker");
    return data;
}

// What a skeleton told its listeners, with the real time it was told.
struct Heard {
    std::string what;  // "event:<name>", "start:<anim>", "complete:<anim>", "end:<anim>"
    double at;
};

// Puts all four kinds of callback into one list, so that the order between kinds can be checked as
// well. The listeners capture this, so a Recorder must stay in place for as long as the skeleton
// plays.
struct Recorder {
    std::vector<Heard> heard;
    void Attach(Skeleton* skeleton) {
        skeleton->AddEventListener([this](const TrackEntry&, const AnimationEvent& e) {
            heard.push_back({"event:" + e.name, Time::unscaledTime});
        });
        skeleton->AddStartListener([this](const TrackEntry& t) {
            heard.push_back({"start:" + t.AnimationName(), Time::unscaledTime});
        });
        skeleton->AddCompleteListener([this](const TrackEntry& t) {
            heard.push_back({"complete:" + t.AnimationName(), Time::unscaledTime});
        });
        skeleton->AddEndListener([this](const TrackEntry& t) {
            heard.push_back({"end:" + t.AnimationName(), Time::unscaledTime});
        });
    }
    // Drops the times and keeps the order, for comparison with a whole expected sequence.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& h : heard) names.push_back(h.what);
        return names;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard) n += h.what == what;
        return n;
    }
    // Gives the first time only; a test that needs a single occurrence checks Count too. The -1
    // for something never heard lies before any expected time, so the time checks fail on it.
    double At(const std::string& what) const {
        for (const auto& h : heard)
            if (h.what == what) return h.at;
        return -1.0;
    }
};

// The object is created in the current World, so a test makes its World first. The name matters
// where the log is checked for it.
Skeleton* MakeSkeleton(const char* name = "Unit") { return GameObject::Create(name)->AddComponent<Skeleton>(Walker()); }
}  // namespace

TEST(SkeletonData, ReadsAnimationsEventsSkinsAndMixes) {
    auto data = Walker();
    ASSERT_TRUE(data);
    ASSERT_NE(data->FindAnimation("attack"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("attack")->duration, 0.6f);
    EXPECT_EQ(data->FindAnimation("Attack"), nullptr);  // names are exact
    const auto& events = data->FindAnimation("attack")->events;
    std::vector<std::string> order;
    for (const auto& e : events) order.push_back(e.name);
    EXPECT_EQ(order, (std::vector<std::string>{"attackSet", "swing", "attack", "end"}));  // by time
    // The third event by time is "attack", the one that carries all three payload values.
    EXPECT_EQ(events[2].intValue, 3);
    EXPECT_FLOAT_EQ(events[2].floatValue, 1.5f);
    EXPECT_EQ(events[2].stringValue, "heavy");
    // The mix belongs to an ordered pair: attack to idle takes 0.05 s, while the way back takes
    // 0.2 s.
    EXPECT_FLOAT_EQ(data->Mix(data->FindAnimation("attack"), data->FindAnimation("idle")), 0.05f);
    EXPECT_FLOAT_EQ(data->Mix(data->FindAnimation("idle"), data->FindAnimation("attack")), 0.2f);
    ASSERT_NE(data->FindSkin("glove/iron"), nullptr);
    // A skin maps a slot to a colour, here green for the hand. The slash is part of the skin's
    // name.
    EXPECT_EQ(*data->FindSkin("glove/iron")->Attachment("hand"), glm::vec4(0, 1, 0, 1));
}

TEST(SkeletonData, BrokenInputIsReportedAndLeftOut) {
    Log::SetQuiet(true);
    std::vector<std::string> problems;
    // A bad entry costs only itself: parsing goes on, returns what is usable and adds a line to
    // problems for what it left out or changed.
    auto data = SkeletonData::Parse(Fixture("broken_entries.json"), "broken_entries", &problems);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->animations.size(), 1u);  // only "good"
    const AnimationData* good = data->FindAnimation("good");
    ASSERT_NE(good, nullptr);
    ASSERT_EQ(good->events.size(), 1u);           // the nameless event is left out
    EXPECT_FLOAT_EQ(good->events[0].time, 0.5f);  // a late event is brought to the end
    EXPECT_EQ(data->bones.size(), 1u);
    EXPECT_TRUE(data->slots.empty());
    EXPECT_FLOAT_EQ(data->defaultMix, 0.0f);
    // A lower bound, so further reports on the same fixture do not break the test.
    EXPECT_GE(problems.size(), 8u);
    // Each report carries the name given to Parse, which is how a reader of the log finds the
    // file.
    for (const auto& p : problems) EXPECT_NE(p.find("broken_entries"), std::string::npos) << p;

    problems.clear();
    // Text that is not whole JSON has no entries to save, so the result is null with a single
    // problem, unlike the broken entries above.
    EXPECT_EQ(SkeletonData::Parse(Fixture("truncated.json"), "truncated", &problems), nullptr);
    EXPECT_EQ(problems.size(), 1u);
    // Valid JSON, but with an array at the top where an object is needed. The problem list may be
    // left out of the call.
    EXPECT_EQ(SkeletonData::Parse("[1, 2]", "array"), nullptr);

    Log::Clear();
    // With the cache emptied, Load has to go and look for the figure and report that it is
    // missing.
    SkeletonData::ClearCache();
    EXPECT_EQ(SkeletonData::Load("noSuchFigure"), nullptr);
    // A name that climbs out of the folder gives null just as an unknown one does.
    EXPECT_EQ(SkeletonData::Load("../secrets"), nullptr);
    EXPECT_TRUE(Log::Contains("noSuchFigure"));
    Log::SetQuiet(false);
}

TEST(SkeletonData, ShippedHeroHasTheAnimationsAndSkinsTheGameNames) {
    Resources::SetDataDir(MAYORHERO_SOURCE_DATA_DIR);
    // Figures cached while another data directory was set would otherwise be returned by Load
    // further down.
    SkeletonData::ClearCache();
    std::vector<std::string> problems;
    auto text = Resources::LoadText("anim/hero");
    ASSERT_TRUE(text);
    auto hero = SkeletonData::Parse(*text, "hero", &problems);
    ASSERT_TRUE(hero);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Lookup is by exact name, so an animation renamed in the hero's file, even by one capital,
    // shows up here under the name it lost.
    for (const char* name : {"idle",
                             "run",
                             "attack_normal",
                             "attack_normal2",
                             "attack_normal3",
                             "dashStart",
                             "dashEnd",
                             "defense_idle",
                             "defense_action",
                             "charging_ready",
                             "charging_action",
                             "attack_skill",
                             "skillProjectile",
                             "skillShoot",
                             "skillEnergy",
                             "skillSmash",
                             "emission",
                             "hit",
                             "hitBlink",
                             "noneHit",
                             "resetColor",
                             "finish",
                             "heroLanding"})
        EXPECT_NE(hero->FindAnimation(name), nullptr) << name;
    for (const char* name : {"hair/noviceHeroHair", "fullSkin/onlyHead", "accesary/none", "clothesUp/defaultUp",
                             "clothesDown/defaultDown"})
        EXPECT_NE(hero->FindSkin(name), nullptr) << name;
    // Goes through Load this time, and so through Resources and the cache, not through the text
    // parsed above.
    EXPECT_EQ(SkeletonData::Load("hero")->FindAnimation("dashStart")->events.front().name, "dashGo");
    std::vector<std::string> shipped = SkeletonData::CheckShipped();
    EXPECT_TRUE(shipped.empty()) << shipped.front();

    // The check names what is wrong in a broken folder.
    Log::SetQuiet(true);
    // The fixture folder holds the deliberately broken files, so the same check now has to come
    // back with reports.
    Resources::SetDataDir(MAYORHERO_TEST_DATA_DIR);
    std::vector<std::string> fixtures = SkeletonData::CheckShipped();
    Log::SetQuiet(false);
    // The data directory is shared by the whole process, so it goes back before the checks,
    // whatever their outcome.
    Resources::SetDataDir(MAYORHERO_SOURCE_DATA_DIR);
    bool namesTruncated = false;
    // The folder yields reports on other files as well; one that mentions the truncated file is
    // enough.
    for (const auto& p : fixtures) namesTruncated |= p.find("truncated") != std::string::npos;
    EXPECT_TRUE(namesTruncated);
}

// Events fire in the frame their time is reached, in real time stretched by both speeds.
TEST(Skeleton, EventsFireAtTheirTimesUnderSkeletonAndGlobalSpeeds) {
    struct Case {
        float skeletonSpeed, globalScale;
    };
    // The two speeds multiply. 2 * 0.5 must behave like 1 * 1, with swing at 0.25 s; 2 * 1 brings
    // it at 0.125 s and 0.5 * 0.5 at 1 s.
    for (auto c : std::vector<Case>{{2.0f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}}) {
        World world;
        Skeleton* skeleton = MakeSkeleton();
        Recorder recorder;
        recorder.Attach(skeleton);
        skeleton->timeScale = c.skeletonSpeed;
        Time::timeScale = c.globalScale;
        world.RunFrames(1);
        // Read right before SetAnimation with no frame in between, so the expected times count
        // from the call itself.
        double startedAt = Time::unscaledTime;
        skeleton->SetAnimation(0, "attack", false);
        // The attack lasts 0.6 animation seconds, so its real length is 0.6 / rate, and 0.1 s more
        // lets the last events arrive. At rate 0.25 this makes 2.5 s.
        world.RunSeconds(0.6f / (c.skeletonSpeed * c.globalScale) + 0.1f);
        double rate = c.skeletonSpeed * c.globalScale;  // animation seconds per real second
        for (auto [name, time] : std::vector<std::pair<std::string, double>>{{"event:attackSet", 0.1},
                                                                             {"event:swing", 0.25},
                                                                             {"event:attack", 0.5},
                                                                             {"event:end", 0.6},
                                                                             {"complete:attack", 0.6}}) {
            // At rate 0.25, for example, the event at 0.5 is due 2 s after the start.
            double expected = startedAt + time / rate;
            ASSERT_EQ(recorder.Count(name), 1) << name;
            // Never early and less than one frame late; the 1e-6 only absorbs rounding.
            EXPECT_GE(recorder.At(name), expected - 1e-6) << name << " speed " << c.skeletonSpeed;
            EXPECT_LT(recorder.At(name), expected + kFrame) << name << " speed " << c.skeletonSpeed;
        }
        EXPECT_EQ(skeleton->CurrentAnimationName(0), "attack");  // a finished animation stays on its track
    }
}

TEST(Skeleton, LoopingEventsFireOncePerPassWhateverTheFrameLength) {
    // From many frames in a pass of 0.4 s to frames nearly as long as the pass. With the long ones
    // a single update crosses the end of one pass and the first events of the next, where an event
    // could be lost or fire twice.
    for (float frame : {kFrame, 0.1f, 0.3f, 1.0f / 3.0f}) {
        World world;
        Skeleton* skeleton = MakeSkeleton();
        Recorder recorder;
        recorder.Attach(skeleton);
        skeleton->SetAnimation(0, "walk", true);
        // Rounded to whole frames, so the time played is not always 4 s: at 0.3 s it is 13 frames,
        // or 3.9 s.
        int frames = static_cast<int>(std::lround(4.0 / frame));  // about 4 s of 0.4 s passes
        world.RunFrames(frames, frame);
        double played = frames * static_cast<double>(frame);
        // 3.9 / 0.4 is 9.75, so nine passes are complete. The small addition keeps a product a
        // hair below a whole number from losing a pass.
        int passes = static_cast<int>(std::floor(played / 0.4 + 1e-6));
        EXPECT_EQ(recorder.Count("complete:walk"), passes) << frame;
        EXPECT_EQ(recorder.Count("event:stepEnd"), passes) << frame;
        EXPECT_EQ(recorder.Count("event:stepStart"), passes + 1) << frame;  // each pass's start, the next included
        // The step comes 0.1 s into a pass, so the unfinished pass adds one only if it got that
        // far. After 3.9 s it is 0.3 s in, which makes 10; after 40 frames of 0.1 s nothing is
        // left over, and the count equals the passes.
        EXPECT_EQ(recorder.Count("event:step"), passes + (played - passes * 0.4 >= 0.1 - 1e-6 ? 1 : 0)) << frame;
        // Within each pass: start, step, end, complete.
        std::vector<std::string> names = recorder.Names();
        // The first pass is complete for every frame length here, so the list holds at least these
        // five names.
        std::vector<std::string> firstPass(names.begin(), names.begin() + 5);
        EXPECT_EQ(firstPass, (std::vector<std::string>{"start:walk", "event:stepStart", "event:step", "event:stepEnd",
                                                       "complete:walk"}))
            << frame;
    }
}

TEST(Skeleton, QueuedAnimationStartsWhenTheFirstEnds) {
    World world;
    Skeleton* skeleton = MakeSkeleton();
    Recorder recorder;
    recorder.Attach(skeleton);
    double t0 = Time::unscaledTime;
    skeleton->SetAnimation(0, "attack", false);
    // A delay of 0 means after the animation before it. The returned entry holds the delay worked
    // out from that: the attack's full 0.6 s, with the mix of 0.05 s not taken off.
    auto idle = skeleton->AddAnimation(0, "idle", true, 0.0f);
    ASSERT_TRUE(idle);
    EXPECT_FLOAT_EQ(idle->delay, 0.6f);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "attack");
    world.RunSeconds(0.5f);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "attack");
    world.RunSeconds(0.2f);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
    EXPECT_NEAR(recorder.At("start:idle"), t0 + 0.6, kFrame);
    // Leaves out the attack's own start and all animation events, so only the handover between the
    // two remains.
    std::vector<std::string> tail;
    for (const auto& n : recorder.Names())
        if (n != "start:attack" && n.rfind("event:", 0) != 0) tail.push_back(n);
    // The old animation completes and ends before the new one starts; a listener that cleans up on
    // end can rely on that order.
    EXPECT_EQ(tail, (std::vector<std::string>{"complete:attack", "end:attack", "start:idle"}));
    EXPECT_EQ(recorder.Count("event:breath"), 1);  // the idle's own start event
    EXPECT_FLOAT_EQ(idle->mixDuration, 0.05f);     // the pair mix attack -> idle

    // After a looping one, the queued one begins at the end of the pass in progress; a big frame carries
    // its remainder into the new animation.
    recorder.heard.clear();
    world.RunSeconds(0.5f);  // some way into idle's first pass
    double idlePlayed = skeleton->GetCurrent(0)->TrackTime();
    // Idle has played about 0.6 s. Below 0.7 the first frame of 0.3 s cannot reach its end at 1.0,
    // so the second one has to cross it.
    ASSERT_LT(idlePlayed, 0.7);
    skeleton->AddAnimation(0, "walk", false, 0.0f);
    world.RunFrames(2, 0.3f);  // reaches idle's end at 1.0 and plays the rest of the frame in walk
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "walk");
    EXPECT_EQ(recorder.Count("event:stepStart"), 1);
    // The step lies 0.1 s into walk, so it fires only if the rest of the big frame is really
    // played there.
    EXPECT_EQ(recorder.Count("event:step"), 1);
    // With 0.6 s of idle played, two frames of 0.3 s reach 1.2; less idle's 1.0, walk stands at
    // 0.2.
    EXPECT_NEAR(skeleton->GetCurrent(0)->TrackTime(), idlePlayed + 0.6 - 1.0, 1e-5);
    EXPECT_EQ(recorder.Count("complete:idle"), 1);
}

TEST(Skeleton, AddAnimationWithDelayAndOnAnEmptyTrack) {
    World world;
    Skeleton* skeleton = MakeSkeleton();
    Recorder recorder;
    recorder.Attach(skeleton);
    double t0 = Time::unscaledTime;
    skeleton->AddAnimation(1, "hitBlink", false, 0.25f);  // empty track: begins after the delay
    skeleton->SetAnimation(0, "idle", true);
    skeleton->AddAnimation(0, "walk", true, 0.3f);  // positive delay: after 0.3 s of idle
    world.RunSeconds(0.5f);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "walk");
    EXPECT_NEAR(recorder.At("start:walk"), t0 + 0.3, kFrame);
    // 0.25 s of waiting plus the blink's own 0.2 s.
    EXPECT_NEAR(recorder.At("complete:hitBlink"), t0 + 0.45, kFrame);
    // Idle is cut off at 0.3 s, long before its pass is over, and still reports its end.
    EXPECT_EQ(recorder.Count("end:idle"), 1);
}

TEST(Skeleton, MissingAnimationIsLoggedAndChangesNothing) {
    World world;
    Skeleton* skeleton = MakeSkeleton("Grunt");
    skeleton->SetAnimation(0, "idle", true);
    skeleton->AddAnimation(0, "walk", true, 0.0f);
    Log::SetQuiet(true);
    Log::Clear();
    // An unknown name gives null from both calls and must touch neither the animation playing nor
    // the queue behind it.
    EXPECT_EQ(skeleton->SetAnimation(0, "attack9", false), nullptr);
    EXPECT_EQ(skeleton->AddAnimation(0, "attack9", false, 0.0f), nullptr);
    // Here the animation exists and the track number is what is refused.
    EXPECT_EQ(skeleton->SetAnimation(99, "idle", false), nullptr);
    // An unknown animation has length 0, so code that waits for the duration does not wait at all.
    EXPECT_FLOAT_EQ(skeleton->AnimationDuration("attack9"), 0.0f);
    EXPECT_TRUE(Log::Contains("attack9"));
    // The log names the object as well as the animation, so that the figure with the bad call can
    // be found.
    EXPECT_TRUE(Log::Contains("Grunt"));
    Log::SetQuiet(false);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
    // Past idle's end at 1.0 s, where the queued walk is due.
    world.RunSeconds(1.1f);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "walk");  // the queue survived the bad call

    // A skeleton without data plays nothing and does not crash.
    Log::SetQuiet(true);
    auto* bare = GameObject::Create("Bare")->AddComponent<Skeleton>(std::shared_ptr<const SkeletonData>());
    EXPECT_EQ(bare->SetAnimation(0, "idle", true), nullptr);
    EXPECT_FALSE(bare->SetSkin("default"));
    Log::SetQuiet(false);
    // Updates have to cope with the missing data too, not only the calls above.
    world.RunFrames(2);
}

// The pattern of the enemy driver: an event plays the next animation from inside the update.
TEST(Skeleton, ListenerPlayingAnotherAnimationStopsTheOldOnesEvents) {
    World world;
    Skeleton* skeleton = MakeSkeleton();
    Recorder recorder;
    recorder.Attach(skeleton);
    // SetAnimation is called while the skeleton is still in the middle of its update. The attack's
    // remaining events then belong to an entry that has been replaced and must be dropped. The
    // check on both names keeps walk's own events from restarting it.
    skeleton->AddEventListener([skeleton](const TrackEntry& entry, const AnimationEvent& e) {
        if (entry.AnimationName() == "attack" && e.name == "swing") skeleton->SetAnimation(0, "walk", false);
    });
    skeleton->SetAnimation(0, "attack", false);
    world.RunFrames(1);
    world.RunFrames(2, 0.3f);  // one big frame crosses swing (0.25) and attack (0.5)
    EXPECT_EQ(recorder.Count("event:swing"), 1);
    EXPECT_EQ(recorder.Count("event:attack"), 0);
    // The replaced attack still reports its end, and only once, although the change came from
    // inside a listener.
    EXPECT_EQ(recorder.Count("end:attack"), 1);
    // The animation started in the listener fires its own first event as usual.
    EXPECT_EQ(recorder.Count("event:stepStart"), 1);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "walk");
}

TEST(Skeleton, ClearEmptyTracksAndOwnedListeners) {
    World world;
    Skeleton* skeleton = MakeSkeleton();
    GameObject* listenerObject = GameObject::Create("Listener");
    Recorder recorder;
    recorder.Attach(skeleton);
    int ownedCalls = 0;
    // The last argument ties the listener to an object: once that object is destroyed, the
    // listener is no longer called.
    skeleton->AddEventListener([&](const TrackEntry&, const AnimationEvent&) { ++ownedCalls; }, listenerObject);
    int removable = skeleton->AddEventListener([&](const TrackEntry&, const AnimationEvent&) { ++ownedCalls; });
    // Removed by its id before anything plays. Were it still attached, the count below would be 4
    // instead of 2.
    skeleton->RemoveListener(removable);
    skeleton->SetAnimation(0, "walk", true);
    skeleton->SetAnimation(1, "hitBlink", false);
    world.RunSeconds(0.2f);
    EXPECT_EQ(ownedCalls, 2);  // stepStart, step
    Destroy(listenerObject);
    world.RunSeconds(0.5f);
    // Walk went on to 0.7 s and passed further events, so the unchanged count comes from the
    // destroyed owner.
    EXPECT_EQ(ownedCalls, 2);

    // An empty animation takes the track over: there is a current entry, but its name is "".
    auto empty = skeleton->SetEmptyAnimation(1, 0.0f);
    ASSERT_TRUE(empty);
    EXPECT_EQ(skeleton->CurrentAnimationName(1), "");
    // The blink was over after 0.2 s but stayed on its track, so its end is reported only now that
    // something replaces it.
    EXPECT_EQ(recorder.Count("end:hitBlink"), 1);
    skeleton->ClearTrack(0);
    // ClearTrack reports the end at once, with no frame run in between, and leaves no current
    // entry, unlike the empty animation.
    EXPECT_EQ(recorder.Count("end:walk"), 1);
    EXPECT_EQ(skeleton->GetCurrent(0), nullptr);
    world.RunSeconds(0.5f);
    // Walk ran for 0.7 s, with steps at 0.1 and 0.5.
    EXPECT_EQ(recorder.Count("event:step"), 2);  // nothing more after the clear
}

TEST(Skeleton, SkinsCombineAndShowInThePose) {
    World world;
    Skeleton* skeleton = MakeSkeleton();
    // Looks a slot up in the current pose. The -1 for a missing slot is no real colour, so a
    // comparison with it fails instead of passing by chance.
    auto color = [skeleton](const std::string& slot) {
        for (const auto& s : skeleton->Pose())
            if (s.name == slot) return s.color;
        return glm::vec4(-1.0f);
    };
    EXPECT_EQ(color("torso"), glm::vec4(1, 0, 0, 1));  // "default" worn from the start
    EXPECT_EQ(color("hand"), glm::vec4(1, 1, 1, 1));   // the slot's own colour
    Skin combined("newSkin");
    // Skins are merged in order, and for a slot that two of them dress, the later one counts;
    // swapping these lines would change the torso's colour.
    combined.AddSkin(*skeleton->Data()->FindSkin("default"));
    combined.AddSkin(*skeleton->Data()->FindSkin("clothesUp/defaultUp"));
    combined.AddSkin(*skeleton->Data()->FindSkin("glove/iron"));
    skeleton->SetSkin(combined);
    skeleton->SetSlotsToSetupPose();
    // Zero seconds, so the pose is brought up to date without moving any animation on.
    skeleton->Advance(0.0f);
    EXPECT_EQ(skeleton->CurrentSkin().Name(), "newSkin");
    EXPECT_EQ(color("torso"), glm::vec4(0, 0, 1, 1));  // the later skin wins
    EXPECT_EQ(color("hand"), glm::vec4(0, 1, 0, 1));
    Log::SetQuiet(true);
    // An unknown skin returns false and leaves the combined one on.
    EXPECT_FALSE(skeleton->SetSkin("glove/golden"));
    Log::SetQuiet(false);
    EXPECT_EQ(skeleton->CurrentSkin().Name(), "newSkin");

    // A colour overlay on track 1 tints the figure; the idle on track 0 turns the arm.
    skeleton->SetAnimation(0, "idle", true)->mixDuration = 0.0f;
    skeleton->SetAnimation(1, "hitBlink", false);
    EXPECT_EQ(color("hand"), glm::vec4(0, 0, 0, 1));  // green times the red start of the blink
    // Well past the blink's 0.2 s: the finished overlay stays on track 1 but no longer tints, so
    // the glove's green is back.
    world.RunSeconds(0.5f);
    EXPECT_EQ(color("hand"), glm::vec4(0, 1, 0, 1));
    // If the pose had no hand slot, this 0 would stay and miss the expected 30 degrees.
    float armAngle = 0.0f;
    for (const auto& s : skeleton->Pose())
        if (s.name == "hand") armAngle = s.rotation;
    EXPECT_NEAR(armAngle, 90.0f - 90.0f + 30.0f, 1.0f);  // body 90, arm -90, idle's 30 at 0.5 s
}

TEST(Skeleton, ZeroLengthAnimationFiresItsEventsOnce) {
    World world;
    Skeleton* skeleton = MakeSkeleton();
    Recorder recorder;
    recorder.Attach(skeleton);
    // Loops on purpose: with a length of 0 a pass ends the moment it begins, so counting passes by
    // time would complete without end. It has to fire its event and complete once, however many
    // frames follow.
    skeleton->SetAnimation(0, "pose", true);
    world.RunSeconds(0.5f);
    EXPECT_EQ(recorder.Count("event:posed"), 1);
    EXPECT_EQ(recorder.Count("complete:pose"), 1);
}
