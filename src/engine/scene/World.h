// The world: the scenes, every live object and component, and the frame loop that drives them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// A service of the platform layer driven by the loop (physics, tweens, UI, audio, renderer...).
// Hooks run in registration order within each phase.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}  // before Start and Update: input, UI events
    virtual void FixedStep() {}   // after FixedUpdate of each fixed step
    virtual void Update() {}      // after Update, delayed calls and routines
    virtual void LateUpdate() {}  // after LateUpdate
    virtual void EndFrame() {}    // after destruction and scene loads: drawing
    virtual void OnObjectDestroyed(Object* /*object*/) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world now running (the last one made that is still alive).
    static World& Get();
    static World* Current();

    // --- Scenes ---
    Scene& ActiveScene() { return *activeScene; }
    Scene& PersistentScene() { return *persistentScene; }
    // Loads a registered scene at the end of this frame; the old scene's objects are destroyed.
    void LoadScene(std::string_view name);
    // Loads a scene in the background; it activates when allowed and its progress reached 0.9.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    // Builds a scene now (tests and start-up).
    void LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene->name; }

    // An object by name (active ones, depth first) or by path "Root/child/...".
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    // Every root object of the active and the persistent scene.
    std::vector<GameObject*> Roots() const;

    // --- Loop ---
    // One frame of `realDelta` seconds.
    void Step(float realDelta);
    void RunFrames(int frames, float realDelta = 1.0f / 60.0f);
    void RunSeconds(float seconds, float realDelta = 1.0f / 60.0f);
    // Runs frames until `condition` holds, asking before each frame; false when it did not within
    // `maxSeconds`.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds, float realDelta = 1.0f / 60.0f);
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // The application goes to the background (true) or comes back (false).
    void SetApplicationPaused(bool paused);
    // The application quits: OnApplicationQuit on every component.
    void NotifyQuit();

    // --- Subsystems ---
    template <typename T, typename... Args>
    T* AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        subsystems.push_back({std::type_index(typeid(T)), std::move(s)});
        return raw;
    }
    template <typename T>
    T* GetSubsystem() const {
        for (const auto& [type, s] : subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- Internals used by GameObject and Component ---
    void RegisterComponent(Component* component);
    void QueueDestroy(Object* object, float delay);
    uint64_t StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    bool RoutineRunning(uint64_t id) const;
    void StopRoutinesOf(Component* owner);
    void AddInvoke(Component* owner, std::string_view name, float delay, float rate);
    void CancelInvokes(Component* owner, std::string_view name, bool all);
    bool HasInvoke(const Component* owner, std::string_view name) const;
    size_t RunningRoutineCount() const;

    // Moves the root of `object` into the scene that survives scene changes.
    void MakePersistent(GameObject* object);
    // Calls Awake (and OnEnable, when active) of components not yet awake below `root`.
    void ActivateTree(GameObject* root);

private:
    struct RoutineEntry {
        uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerKey;  // the owner's key in routinesByOwner (never followed)
        bool stopped = false;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        std::string name;
        double due;
        float rate;
        uint64_t order;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };

    // The components of each loop phase (fixed, frame, late), in creation order.
    struct PhaseList {
        std::vector<Component*> components;
        bool dirty = false;
    };
    void RunPhase(PhaseList& list, void (Component::*hook)());
    // Takes a destroyed component out of every list of the loop.
    void Unlist(Component* component);
    void CompactPhase(PhaseList& list, int phase);
    void CompactStarts();
    void ForgetRoutine(const RoutineEntry& entry);

    void RunStarts();
    void RunFixedSteps();
    void ResumeRoutines(bool fixedPhase);
    void RunInvokes();
    void ProcessSceneLoads();
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject* object);
    void CollectForDestroy(GameObject* object, std::vector<Component*>& components, std::vector<GameObject*>& objects);
    void BuildScene(std::string_view name);
    void CompactComponents();
    void ResumeOne(RoutineEntry& entry);
    bool Wakes(const RoutineEntry& entry, bool fixedPhase) const;

    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::vector<Component*> components;  // every live component in creation order
    bool componentsDirty = false;
    PhaseList phaseLists[3];
    std::vector<Component*> waitingForStart;  // not yet started, in creation order
    bool startsDirty = false;
    int startsRunning = 0;
    std::vector<RoutineEntry> routines;
    // The ids of each component's routines, so stopping them does not look at every routine.
    std::unordered_map<const Component*, std::vector<uint64_t>> routinesByOwner;
    uint64_t nextRoutineId = 1;
    uint64_t runningRoutineId = 0;
    std::vector<InvokeEntry> invokes;
    uint64_t nextInvokeOrder = 1;
    std::vector<PendingDestroy> pendingDestroys;
    std::string pendingSceneLoad;
    std::shared_ptr<AsyncSceneLoad> asyncLoad;
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems;
    double fixedAccumulator = 0.0;
    bool quitRequested = false;
    World* previous = nullptr;
};

}  // namespace engine
