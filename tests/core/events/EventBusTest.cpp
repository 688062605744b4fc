// The event bus and the delayed calls of battle code.
#include "combat/units/AIAction.h"
#include "core/events/EventManager.h"
#include "core/events/RoutineManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "support/GameTestWorld.h"

using namespace engine;

namespace {
// Exercises a local event bus with small listener components, then the routine manager's timed
// calls. Callbacks append to a vector or counter in the test, so the order of entries shows who
// was called and when. Time moves only when a test steps or runs the world, which lets it look at
// the state between starting a call and its due moment. Destroyed objects likewise need a step
// before their removal is checked.
struct Listener : Component {
    std::vector<std::string> heard;
};

// The returned callback keeps the pointer, so the vector must outlive the registration. Text and
// number are written with no separator, and the one that does not apply becomes empty or 0:
// "safety" gives "safety0", "r1_0" gives "r1_00", and 7 gives just "7".
EventManager::EventReceived Record(std::vector<std::string>* into, const std::string& label) {
    return [into, label](const std::string& id, Object*, const EventParam& p) {
        into->push_back(label + ":" + id + ":" + EventParamString(p) + std::to_string(EventParamInt(p)));
    };
}
}  // namespace

using EventBus = BareGameWorld;

TEST_F(EventBus, RegistrationRulesAndOrder) {
    EventManager bus;
    auto* a = GameObject::Create("A")->AddComponent<Listener>();
    auto* b = GameObject::Create("B")->AddComponent<Listener>();
    std::vector<std::string> log;
    bus.Listen("checkEvent", a, Record(&log, "a"));
    bus.Listen("checkEvent", a, Record(&log, "a-second"));  // ignored: the first stays
    bus.Listen("checkEvent", b, Record(&log, "b"));
    bus.Broadcast("checkEvent", std::string("safety"));
    bus.Broadcast("checkEvent", std::string("r1_0"));
    bus.Broadcast("nobodyListens");
    EXPECT_EQ(log, (std::vector<std::string>{"a:checkEvent:safety0", "b:checkEvent:safety0", "a:checkEvent:r1_00",
                                             "b:checkEvent:r1_00"}));

    log.clear();
    bus.UnlistenAll(a);
    bus.Broadcast("checkEvent", 7);
    EXPECT_EQ(log, (std::vector<std::string>{"b:checkEvent:7"}));
    bus.Listen("checkEvent", a, Record(&log, "a"));  // registers again after UnlistenAll
    log.clear();
    bus.Broadcast("checkEvent");
    // Order follows registration: a gave up its place with UnlistenAll and now comes after b.
    EXPECT_EQ(log, (std::vector<std::string>{"b:checkEvent:0", "a:checkEvent:0"}));
    bus.Unlisten("checkEvent", a);
    bus.Unlisten("checkEvent", b);
    // Removing a listener from an event nobody registered must be harmless.
    bus.Unlisten("neverKnown", b);
    log.clear();
    bus.Broadcast("checkEvent");
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBus, DestroyedListenerIsNeverCalledAndIsForgotten) {
    EventManager bus;
    GameObject* go = GameObject::Create("Gone");
    auto* gone = go->AddComponent<Listener>();
    auto* stays = GameObject::Create("Stays")->AddComponent<Listener>();
    int goneCalls = 0, staysCalls = 0;
    bus.Listen("changeTime", gone, [&](const std::string&, Object*, const EventParam&) { ++goneCalls; });
    bus.Listen("changeTime", stays, [&](const std::string&, Object*, const EventParam&) { ++staysCalls; });
    Destroy(go);
    // Destruction takes effect in the step, so the broadcast below meets a listener whose object
    // is gone.
    world->Step(1.0f / 60);
    bus.Broadcast("changeTime");
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(staysCalls, 1);
    // The dead entry must also leave the list; otherwise the count would still be 2.
    EXPECT_EQ(bus.ListenerCount("changeTime"), 1u);
}

TEST_F(EventBus, CallbacksMayListenUnlistenAndBroadcastDuringDelivery) {
    EventManager bus;
    auto* a = GameObject::Create("A")->AddComponent<Listener>();
    auto* b = GameObject::Create("B")->AddComponent<Listener>();
    auto* c = GameObject::Create("C")->AddComponent<Listener>();
    std::vector<std::string> log;
    bus.Listen("getMoney", a, [&](const std::string&, Object*, const EventParam&) {
        log.push_back("a");
        bus.Listen("getMoney", c, [&](const std::string&, Object*, const EventParam&) { log.push_back("c"); });
        // This removes b from getMoney alone. Its changeDay registration stays, which is why the
        // nested broadcast on the next line still reaches it.
        bus.Unlisten("getMoney", b);
        bus.Broadcast("changeDay");
    });
    bus.Listen("getMoney", b, [&](const std::string&, Object*, const EventParam&) { log.push_back("b"); });
    bus.Listen("changeDay", b, [&](const std::string&, Object*, const EventParam&) { log.push_back("b-day"); });
    bus.Broadcast("getMoney");
    // b was removed before its turn; c joined after the snapshot and hears the next broadcast.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b-day"}));
    log.clear();
    bus.Broadcast("getMoney");
    // On this round a registers c again, but c is already listed and the repeat is ignored, so "c"
    // appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b-day", "c"}));  // the nested broadcast runs inside a
}

using RoutineManagerCalls = BareGameWorld;

TEST_F(RoutineManagerCalls, DelaysChainsWaitsAndStopAll) {
    GameObject* host = GameObject::Create("RoutineManager");
    auto* manager = host->AddComponent<RoutineManager>();
    ASSERT_EQ(RoutineManager::Instance(), manager);
    auto* unit = GameObject::Create("Hero")->AddComponent<AIAction>();

    std::vector<std::string> ran;
    manager->DelayCall([&] { ran.push_back("cancelled"); }, 1.0f);
    world->RunSeconds(0.5f);
    // Stops the first call halfway through its second. The later runs go well past its due time,
    // so "cancelled" would show up in the list if it had survived.
    manager->StopAllRoutineInManager();
    manager->DelayCall([&] { ran.push_back("after stop"); }, 1.0f);
    manager->DelayCall([&] { ran.push_back("zero"); }, 0.0f);
    EXPECT_TRUE(ran.empty());  // never inside the call that started it
    world->Step(1.0f / 60);
    // A delay of zero means the next step, ahead of a call that was started earlier with a longer
    // delay.
    EXPECT_EQ(ran, (std::vector<std::string>{"zero"}));
    world->RunSeconds(1.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "after stop"}));

    ran.clear();
    double firstAt = -1, secondAt = -1;
    double start = Time::time;
    // Each delay counts from the end of the one before: the second call is due at 1 + 2 = 3 s, not
    // at 2 s. Its tolerance is doubled because each wait can end a little late and the lateness
    // adds up.
    manager->DelayCallSequence(
        {{[&] { firstAt = Time::time - start; }, 1.0f}, {[&] { secondAt = Time::time - start; }, 2.0f}});
    world->RunSeconds(3.2f);
    EXPECT_NEAR(firstAt, 1.0, 0.02);
    EXPECT_NEAR(secondAt, 3.0, 0.04);

    unit->isBind = true;
    double wokeAt = -1;
    manager->DelatCallWithWait([&] { wokeAt = Time::time; }, 0.5f, unit, false);
    world->RunSeconds(1.0f);
    // A full second has passed against a delay of 0.5 s, so the still negative value shows that
    // the wait does not run out while the unit is bound.
    EXPECT_LT(wokeAt, 0.0);
    unit->isBind = false;
    double unboundAt = Time::time;
    world->RunSeconds(1.0f);
    // The whole 0.5 s starts only after the unit is free, plus one frame for the manager to notice
    // the change.
    EXPECT_NEAR(wokeAt - unboundAt, 0.5 + 1.0 / 60, 0.02);

    // A second manager destroys itself; the first keeps the role.
    GameObject::Create("Second")->AddComponent<RoutineManager>();
    world->Step(1.0f / 60);
    EXPECT_EQ(RoutineManager::Instance(), manager);
}
