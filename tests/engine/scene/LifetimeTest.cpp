// Objects, components and their lifetime: callbacks, deferred destruction, Ref, persistence, invokes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

struct Recorder : Component {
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

struct Manager : Component, Singleton<Manager> {
    void Awake() override { ClaimInstance(this); }
    void OnDestroy() override { ReleaseInstance(this); }
};

// A manager that never gives its role up by hand: its Ref still reads as null once it is gone.
struct ForgetfulManager : Component, Singleton<ForgetfulManager> {
    void Awake() override { ClaimInstance(this, false); }
};

struct Counter : Component {
    int fired = 0;
    void Fire() { ++fired; }
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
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
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    world.Step(1.0f / 60);
    std::vector<std::string> expected{"A:Start", "A:Update", "A:OnDisable", "A:OnEnable", "A:OnDisable", "A:OnDestroy"};
    EXPECT_EQ(events, expected);
}

TEST(Lifetime, InactiveObjectAwakensOnFirstActivation) {
    std::vector<std::string> events;  // outlives the world, whose teardown still reports
    World world;
    GameObject* parent = GameObject::Create("P");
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
    counter->Invoke("Fire", 0.5f);
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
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
    world.RunSeconds(0.4f);
    EXPECT_EQ(counter->fired, 0);
    world.RunSeconds(0.2f);
    EXPECT_EQ(counter->fired, 1);
    world.RunSeconds(2.5f);  // repeating at 1, 2, 3
    EXPECT_EQ(counter->fired, 4);
    counter->CancelInvoke("Fire");
    EXPECT_FALSE(counter->IsInvoking("Fire"));
    world.RunSeconds(2.0f);
    EXPECT_EQ(counter->fired, 4);
    Log::SetQuiet(true);
    Log::Clear();
    counter->Invoke("NoSuchMethod", 0.0f);
    world.Step(1.0f / 60);
    Log::SetQuiet(false);
    EXPECT_TRUE(Log::Contains("NoSuchMethod"));
}

TEST(Lifetime, PersistentObjectsSurviveSceneChangesAndFirstInstanceKeepsRole) {
    SceneRegistry::Register("TestSceneA", [] {
        GameObject::Create("Manager")->AddComponent<Manager>();
        GameObject::Create("OnlyInA");
    });
    SceneRegistry::Register("TestSceneB", [] { GameObject::Create("Manager")->AddComponent<Manager>(); });
    World world;
    world.LoadSceneNow("TestSceneA");
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    world.LoadScene("TestSceneB");
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.ActiveSceneName(), "TestSceneB");
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(world.Find("OnlyInA"), nullptr);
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
    EXPECT_EQ(ForgetfulManager::Instance(), nullptr);
    EXPECT_FALSE(kept);
    auto* next = GameObject::Create("Manager")->AddComponent<ForgetfulManager>();
    EXPECT_EQ(ForgetfulManager::Instance(), next);
}

TEST(Lifetime, FindByNameAndPathAndSiblingOrder) {
    World world;
    GameObject* canvas = GameObject::Create("UICanvas");
    GameObject* page = GameObject::Create("StorePage", canvas);
    GameObject* a = GameObject::Create("btnA", page);
    GameObject* b = GameObject::Create("btnB", page);
    EXPECT_EQ(world.Find("UICanvas/StorePage/btnB"), b);
    EXPECT_EQ(world.Find("btnA"), a);
    EXPECT_EQ(b->SiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(page->Child(0), b);
    page->SetActive(false);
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
    glm::vec3 p = child->transform.Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform.localPosition.x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform.localEulerAngles.y, 90.0f, 1e-3f);
}
