// Objects, components and their lifetime: callbacks, deferred destruction, Ref, persistence, invokes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Turns each callback into a "label:callback" entry, so a whole lifetime can be compared as one
// list.
struct Recorder : Component {
    // Not owned, and null until a test sets it; callbacks before that are dropped. The vector must
    // outlive the component, since OnDestroy writes to it as well.
    std::vector<std::string>* events = nullptr;
    std::string label;
    void Note(const std::string& what) {
        if (events) events->push_back(label + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Claims the role with the default second argument. The first holder then survives a scene change,
// and a later Manager that finds the role taken is removed.
struct Manager : Component, Singleton<Manager> {
    void Awake() override { ClaimInstance(this); }
    void OnDestroy() override { ReleaseInstance(this); }
};

// A manager that never gives its role up by hand: its Ref still reads as null once it is gone.
struct ForgetfulManager : Component, Singleton<ForgetfulManager> {
    void Awake() override { ClaimInstance(this, false); }
};

// Target for invokes by name: Invoke gets only a string, and CallMethod turns it into a member
// call through the table.
struct Counter : Component {
    int fired = 0;
    void Fire() { ++fired; }
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    // The table is built on the first call and shared by all counters. A method has to be listed
    // here to be reachable by name.
    static const MethodTable<Counter>& Methods() {
        static const MethodTable<Counter> table{{"Fire", &Counter::Fire}};
        return table;
    }
};

}  // namespace

TEST(Lifetime, CallbacksRunInOrderAcrossActivationAndDestruction) {
    std::vector<std::string> events;  // outlives the world, whose teardown still reports
    World world;
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->events = &events;
    r->label = "A";
    // Awake and OnEnable ran inside AddComponent, before the recorder was wired.
    world.Step(1.0f / 60);
    // Switching the object off and on reports OnDisable and OnEnable right away, but Start does
    // not run a second time.
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    // Adds no second Update: an object already marked by Destroy gets only its closing callbacks
    // in this frame.
    world.Step(1.0f / 60);
    std::vector<std::string> expected{"A:Start", "A:Update", "A:OnDisable", "A:OnEnable", "A:OnDisable", "A:OnDestroy"};
    EXPECT_EQ(events, expected);
}

TEST(Lifetime, InactiveObjectAwakensOnFirstActivation) {
    std::vector<std::string> events;  // outlives the world, whose teardown still reports
    World world;
    GameObject* parent = GameObject::Create("P");
    // Must come before the child is made. Under an inactive parent AddComponent does not run
    // Awake, so the recorder is wired in time to catch it, unlike in the test above.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    auto* r = child->AddComponent<Recorder>();
    r->events = &events;
    r->label = "C";
    world.Step(1.0f / 60);
    EXPECT_TRUE(events.empty());
    parent->SetActive(true);
    world.Step(1.0f / 60);
    std::vector<std::string> expected{"C:Awake", "C:OnEnable", "C:Start", "C:Update"};
    EXPECT_EQ(events, expected);
}

TEST(Lifetime, RefReadsNullAfterTheFrameAndPendingInvokeNeverRuns) {
    World world;
    GameObject* go = GameObject::Create("Target");
    auto* counter = go->AddComponent<Counter>();
    Ref<Counter> ref(counter);
    Ref<GameObject> goRef(go);
    // Due at 0.5 s, well after the target is gone.
    counter->Invoke("Fire", 0.5f);
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // Passes the due time of the invoke. The counter no longer exists, so its count cannot be read
    // here.
    world.RunSeconds(1.0f);
    // A new object may reuse the slot; the old handle stays null.
    GameObject* other = GameObject::Create("Other");
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST(Lifetime, InvokeByNameAndUnknownNameIsLogged) {
    World world;
    auto* counter = GameObject::Create("C")->AddComponent<Counter>();
    counter->Invoke("Fire", 0.5f);
    counter->InvokeRepeating("Fire", 1.0f, 1.0f);
    // Timeline: 0.4 s has nothing due, 0.6 s has the single call from 0.5 s, and 3.1 s adds the
    // repeats at 1, 2 and 3 s, which makes four.
    world.RunSeconds(0.4f);
    EXPECT_EQ(counter->fired, 0);
    world.RunSeconds(0.2f);
    EXPECT_EQ(counter->fired, 1);
    world.RunSeconds(2.5f);  // repeating at 1, 2, 3
    EXPECT_EQ(counter->fired, 4);
    counter->CancelInvoke("Fire");
    EXPECT_FALSE(counter->IsInvoking("Fire"));
    // Without the cancel, the repeats at 4 and 5 s would fall into this stretch and raise the
    // count to six.
    world.RunSeconds(2.0f);
    EXPECT_EQ(counter->fired, 4);
    Log::SetQuiet(true);
    // Empties the log so that a match below can only come from the unknown name.
    Log::Clear();
    counter->Invoke("NoSuchMethod", 0.0f);
    world.Step(1.0f / 60);
    Log::SetQuiet(false);
    EXPECT_TRUE(Log::Contains("NoSuchMethod"));
}

TEST(Lifetime, PersistentObjectsSurviveSceneChangesAndFirstInstanceKeepsRole) {
    // Both scenes create a Manager, so loading the second one puts a rival beside the survivor.
    // OnlyInA has nothing to keep it and shows that the old scene was really cleared.
    SceneRegistry::Register("TestSceneA", [] {
        GameObject::Create("Manager")->AddComponent<Manager>();
        GameObject::Create("OnlyInA");
    });
    SceneRegistry::Register("TestSceneB", [] { GameObject::Create("Manager")->AddComponent<Manager>(); });
    World world;
    // Builds the scene before returning, so the instance can be read on the next line without a
    // step.
    world.LoadSceneNow("TestSceneA");
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    world.LoadScene("TestSceneB");
    // LoadScene, unlike LoadSceneNow, is given frames to take effect: two steps leave room for the
    // switch and for the removal of the duplicate Manager.
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.ActiveSceneName(), "TestSceneB");
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(world.Find("OnlyInA"), nullptr);
    // Counted over the roots because Find returns one object and would not reveal a second
    // Manager.
    int managers = 0;
    for (GameObject* root : world.Roots())
        if (root->name == "Manager") ++managers;
    EXPECT_EQ(managers, 1);
}

TEST(Lifetime, SingletonRoleReadsNullOnceItsHolderIsGoneAndPassesToTheNextOne) {
    World world;
    GameObject* first = GameObject::Create("Manager");
    auto* holder = first->AddComponent<ForgetfulManager>();
    GameObject* duplicate = GameObject::Create("Manager");
    duplicate->AddComponent<ForgetfulManager>();
    // The second claim neither replaces the holder nor clears the role.
    EXPECT_EQ(ForgetfulManager::Instance(), holder);
    Ref<ForgetfulManager> kept = ForgetfulManager::InstanceRef();
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Find("Manager"), first);  // the duplicate destroyed itself
    int managers = 0;
    for (GameObject* root : world.Roots())
        if (root->name == "Manager") ++managers;
    EXPECT_EQ(managers, 1);

    Destroy(first);
    world.Step(1.0f / 60);
    // No OnDestroy released the role, so the null comes from the stored Ref noticing that its
    // holder is gone. The copy taken earlier reads null in the same way.
    EXPECT_EQ(ForgetfulManager::Instance(), nullptr);
    EXPECT_FALSE(kept);
    // A role whose holder is gone counts as free, so this claim succeeds and the newcomer is not
    // treated as a duplicate.
    auto* next = GameObject::Create("Manager")->AddComponent<ForgetfulManager>();
    EXPECT_EQ(ForgetfulManager::Instance(), next);
}

TEST(Lifetime, FindByNameAndPathAndSiblingOrder) {
    World world;
    GameObject* canvas = GameObject::Create("UICanvas");
    GameObject* page = GameObject::Create("StorePage", canvas);
    GameObject* a = GameObject::Create("btnA", page);
    GameObject* b = GameObject::Create("btnB", page);
    // A name with slashes is followed as a path from a root down; a plain name finds an object at
    // any depth.
    EXPECT_EQ(world.Find("UICanvas/StorePage/btnB"), b);
    EXPECT_EQ(world.Find("btnA"), a);
    EXPECT_EQ(b->SiblingIndex(), 1);
    // Indices start at 0, so btnB moves from 1 to 0 and btnA comes after it.
    b->SetAsFirstSibling();
    EXPECT_EQ(page->Child(0), b);
    page->SetActive(false);
    // btnA's own flag is still on; the lookup skips it because its parent is inactive. Passing
    // true includes such objects.
    EXPECT_EQ(world.Find("btnA"), nullptr);
    EXPECT_EQ(world.Find("btnA", true), a);
}

TEST(Lifetime, TransformHierarchyAndWorldPositionStays) {
    World world;
    GameObject* parent = GameObject::Create("P");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localEulerAngles = {0, 90, 0};
    GameObject* child = GameObject::Create("C", parent);
    child->transform.localPosition = {0, 0, 1};
    // The parent's 90 degree turn about Y takes the child's local +Z to world +X, so (0, 0, 1)
    // becomes (1, 0, 0), and adding the parent's 10 gives x = 11.
    glm::vec3 p = child->transform.Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // The true argument keeps the world placement. Without a parent, local and world values are
    // the same, so the local ones must now read 11 and 90 degrees.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform.localPosition.x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform.localEulerAngles.y, 90.0f, 1e-3f);
}

namespace {

// Counts of the loop phases a component received.
struct PhaseCounts {
    // The counters live in the test's case table; the components hold only pointers to them.
    int fixed = 0, update = 0, late = 0;
};
struct NoPhases : Component {
    PhaseCounts* counts = nullptr;
};
// The phases use counts without a null check, so it has to be set before the first frame runs.
struct AllPhases : Component {
    PhaseCounts* counts = nullptr;
    void FixedUpdate() override { ++counts->fixed; }
    void Update() override { ++counts->update; }
    void LateUpdate() override { ++counts->late; }
};
struct InheritsPhases : AllPhases {};  // its phases come from the class it is made from
// Access is checked against the type used in the call, so a virtual call through Component still
// reaches a private override.
class PrivateUpdate : public Component {
public:
    PhaseCounts* counts = nullptr;

private:
    void Update() override { ++counts->update; }
};
// With two members of this name, &OverloadedUpdate::Update is ambiguous unless a type is given, so
// finding phases by that expression alone would miss this class.
struct OverloadedUpdate : Component {
    PhaseCounts* counts = nullptr;
    void Update() override { ++counts->update; }
    void Update(int times) { counts->update += times; }
};

}  // namespace

// Every component class that has code for a loop phase gets it, however the override is declared;
// classes without it get nothing.
TEST(Lifetime, LoopPhasesReachEveryClassThatHasThem) {
    World world;
    // Makes one fixed step fall on each frame. At 0.02 s, three frames of 1/60 s would give only
    // two fixed steps and the expected threes would fail.
    Time::fixedDeltaTime = 1.0f / 60.0f;
    struct Case {
        const char* name;
        PhaseCounts counts;
        PhaseCounts expected;
    };
    std::vector<Case> cases{{"none", {}, {0, 0, 0}},
                            {"all", {}, {3, 3, 3}},
                            {"inherited", {}, {3, 3, 3}},
                            {"private", {}, {0, 3, 0}},
                            {"overloaded", {}, {0, 3, 0}}};
    GameObject* o = GameObject::Create("Phases");
    // These pointers lead into the vector's elements, so cases must not grow from here on.
    o->AddComponent<NoPhases>()->counts = &cases[0].counts;
    o->AddComponent<AllPhases>()->counts = &cases[1].counts;
    o->AddComponent<InheritsPhases>()->counts = &cases[2].counts;
    o->AddComponent<PrivateUpdate>()->counts = &cases[3].counts;
    o->AddComponent<OverloadedUpdate>()->counts = &cases[4].counts;
    world.RunFrames(3, 1.0f / 60.0f);
    for (const Case& c : cases) {
        EXPECT_EQ(c.counts.fixed, c.expected.fixed) << c.name;
        EXPECT_EQ(c.counts.update, c.expected.update) << c.name;
        EXPECT_EQ(c.counts.late, c.expected.late) << c.name;
    }
    // The setting is shared by the whole program, so it is put back for the tests that follow.
    Time::fixedDeltaTime = 0.02f;
}

namespace {
// A root with a child and a grandchild, and a second root to move the child under.
struct Chain {
    GameObject* root;
    GameObject* middle;
    GameObject* leaf;
    GameObject* elsewhere;
};
// Needs a World to exist first, as in both callers. Elsewhere is made without a parent and so
// becomes the second root.
Chain MakeChain() {
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle", root);
    return {root, middle, GameObject::Create("Leaf", middle), GameObject::Create("Elsewhere")};
}
}  // namespace

// Whether an object is active in the hierarchy follows every change of its own flag, of a
// parent's flag and of its parent, down to the deepest child.
TEST(Lifetime, ActiveInHierarchyFollowsFlagsAndParents) {
    World world;
    const auto [a, b, c, other] = MakeChain();
    other->SetActive(false);
    struct Step {
        std::function<void()> change;
        bool a, b, c;
    };
    // The steps build on one another. Switching c off while a is off changes nothing visible, but
    // shows once a is on again. Moving b under the inactive root hides b and c though their own
    // flags are on, and moving b back under a does not undo its own flag being off.
    for (const Step& step : std::vector<Step>{
             {[&] { a->SetActive(false); }, false, false, false},
             {[&] { c->SetActive(false); }, false, false, false},
             {[&] { a->SetActive(true); }, true, true, false},
             {[&] { c->SetActive(true); }, true, true, true},
             {[&] { b->SetParent(other); }, true, false, false},
             {[&] { other->SetActive(true); }, true, true, true},
             {[&] { b->SetActive(false); }, true, false, false},
             {[&] { b->SetParent(a); }, true, false, false},
             {[&] { b->SetActive(true); }, true, true, true},
         }) {
        step.change();
        EXPECT_EQ(a->ActiveInHierarchy(), step.a);
        EXPECT_EQ(b->ActiveInHierarchy(), step.b);
        EXPECT_EQ(c->ActiveInHierarchy(), step.c);
    }
    // A child made under an inactive parent is inactive in the hierarchy from the start.
    a->SetActive(false);
    // The new object's parent has its own flag on; the inactivity comes from a, three levels up.
    EXPECT_FALSE(GameObject::Create("D", c)->ActiveInHierarchy());
}

// World values follow every direct write of a local value, of any parent's, and a new parent.
TEST(Lifetime, WorldMatricesFollowLocalWritesAndNewParents) {
    World world;
    const auto [root, middle, leaf, elsewhere] = MakeChain();
    elsewhere->transform.localPosition = {0, 100, 0};
    leaf->transform.localPosition = {0, 0, 1};
    // Works out the leaf's world position from local matrices alone, as a reference free of any
    // stored world value. Parents go to the front of the chain, so the product runs from root to
    // leaf. After the first three writes, for example, the leaf's (0, 0, 1) is turned to (1, 0,
    // 0), doubled to (2, 0, 0) and moved by 5 to (7, 0, 0).
    const auto expected = [&] {
        glm::mat4 m{1.0f};
        std::vector<const GameObject*> chain;
        for (const GameObject* o = leaf; o; o = o->Parent()) chain.insert(chain.begin(), o);
        for (const GameObject* o : chain) m = m * o->transform.LocalMatrix();
        return glm::vec3(m * glm::vec4(0, 0, 0, 1));
    };
    // The writes add up and cover whole vectors, single components and a change of parent, so a
    // change must be noticed however it is made.
    const std::vector<std::function<void()>> writes{
        [&] { root->transform.localPosition = {5, 0, 0}; },
        [&] { middle->transform.localEulerAngles = {0, 90, 0}; },
        [&] { root->transform.localScale = {2, 2, 2}; },
        [&] { middle->transform.localPosition.y = 3.0f; },
        [&] { leaf->transform.localPosition.x = -1.0f; },
        [&] { middle->SetParent(elsewhere); },
        [&] { elsewhere->transform.localEulerAngles.x = 45.0f; },
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        (void)leaf->transform.Position();  // read before the write, so a stale cache would show
        writes[i]();
        // Computed after the write, so it uses whatever local values SetParent leaves behind.
        const glm::vec3 want = expected();
        const glm::vec3 got = glm::vec3(leaf->transform.WorldMatrix() * glm::vec4(0, 0, 0, 1));
        EXPECT_NEAR(got.x, want.x, 1e-4f) << i;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << i;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << i;
        // Position() is checked as well as WorldMatrix(), since both must be up to date after the
        // write.
        EXPECT_NEAR(leaf->transform.Position().y, want.y, 1e-4f) << i;
    }
}
