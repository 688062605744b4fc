// The world: the scenes, every live object and component, and the frame loop that drives them.
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Owns the active and the persistent scene, the flat lists of live components, and the frame loop.
// Step advances time, then runs starts, fixed steps, updates, delayed calls, routines and late
// updates, and leaves queued destruction and scene changes to the end of the frame. Callbacks may
// add or remove components while a list is walked, so removal only nulls an entry and the Compact
// methods close the gaps later. Routines and delayed calls hold their owner as a Ref and so notice
// when it is gone.
World* currentWorld = nullptr;
constexpr double kTimeEpsilon = 1e-7;  // float steps summed in double may fall a hair short
}  // namespace

World::World()
    : activeScene(std::make_unique<Scene>("")), persistentScene(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // Worlds can nest: the new one becomes current and the destructor puts the former one back, so
    // they must be destroyed in reverse order of creation.
    previous = currentWorld;
    currentWorld = this;
    Time::Reset();
}

World::~World() {
    // Tear down every object with its callbacks, then the services.
    for (auto* scene : {activeScene.get(), persistentScene.get()}) {
        // The pointers are copied first because DestroyObjectTree erases each root from the vector
        // being read.
        std::vector<GameObject*> roots;
        for (auto& r : scene->roots) roots.push_back(r.get());
        for (GameObject* r : roots) DestroyObjectTree(r);
    }
    for (auto& entry : routines)
        if (!entry.stopped && entry.handle) entry.handle.destroy();
    routines.clear();
    // Subsystems go after the objects, since tearing an object down calls OnObjectDestroyed on
    // each of them. The current world is switched last, so callbacks can still reach this one
    // through Get.
    subsystems.clear();
    currentWorld = previous;
}

World& World::Get() {
    assert(currentWorld && "no World exists");
    return *currentWorld;
}
World* World::Current() { return currentWorld; }

// --- Scenes ---

void World::LoadScene(std::string_view name) { pendingSceneLoad = std::string(name); }

// One background load is tracked at a time. A new call replaces the tracked one, and
// ProcessSceneLoads advances only the latest.
std::shared_ptr<AsyncSceneLoad> World::LoadSceneAsync(std::string_view name) {
    asyncLoad = std::make_shared<AsyncSceneLoad>();
    asyncLoad->sceneName = std::string(name);
    return asyncLoad;
}

// Replaces the scene at once instead of at the end of the frame, then carries out the destroys
// queued meanwhile. The old objects are freed before it returns, so no method of an object in the
// active scene may be running when it is called.
void World::LoadSceneNow(std::string_view name) {
    BuildScene(name);
    ProcessDestroys();
}

void World::BuildScene(std::string_view name) {
    // The builder is looked up before anything is torn down, so an unknown name leaves the present
    // scene as it was.
    const SceneRegistry::Builder* builder = SceneRegistry::Find(name);
    if (!builder) {
        Log::Errorf("씬 '{}'이(가) 등록되어 있지 않습니다", name);
        return;
    }
    std::vector<GameObject*> roots;
    for (auto& r : activeScene->roots) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyObjectTree(r);
    // The old roots are destroyed while their scene is still the active one, and the fresh scene
    // is in place before the builder runs, because objects created without a parent go to the
    // active scene's root.
    activeScene = std::make_unique<Scene>(std::string(name));
    (*builder)();
}

// Splits a path at its first slash: "UI/Panel/Title" looks for roots named "UI" and asks each for
// "Panel/Title". Without a slash the name is compared with each root and then its descendants. The
// active scene is searched first, so it wins over the persistent one when both have a match.
GameObject* World::Find(std::string_view nameOrPath, bool includeInactive) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (Scene* scene : {activeScene.get(), persistentScene.get()})
            for (auto& root : scene->roots) {
                if (root->name != rootName || root->IsDestroying()) continue;
                if (!includeInactive && !root->ActiveSelf()) continue;
                // A failed path does not end the search, because several roots may share the name.
                if (GameObject* found = root->FindChild(nameOrPath.substr(slash + 1), includeInactive)) return found;
            }
        return nullptr;
    }
    for (Scene* scene : {activeScene.get(), persistentScene.get()})
        for (auto& root : scene->roots) {
            if (root->IsDestroying() || (!includeInactive && !root->ActiveSelf())) continue;
            if (root->name == nameOrPath) return root.get();
            if (GameObject* found = root->FindDescendant(nameOrPath, includeInactive)) return found;
        }
    return nullptr;
}

// Roots that are already marked for destruction are included.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> all;
    for (Scene* scene : {activeScene.get(), persistentScene.get()})
        for (auto& root : scene->roots) all.push_back(root.get());
    return all;
}

// --- Loop ---

void World::Step(float realDelta) {
    // A negative delta counts as 0 and a long stall is cut to maximumDeltaTime. The cut applies to
    // unscaled time too, so both clocks fall behind real time after a stall.
    float unscaled = std::min(std::max(realDelta, 0.0f), Time::maximumDeltaTime);
    Time::unscaledDeltaTime = unscaled;
    Time::deltaTime = unscaled * Time::timeScale;
    Time::unscaledTime += unscaled;
    Time::time += Time::deltaTime;
    // Counted before routines are resumed: Wakes compares this number with the frame in which a
    // wait was requested.
    ++Time::frameCount;
    Clock::Current().Advance(unscaled);

    for (auto& s : subsystems) s.second->BeginFrame();
    // Starts come before every phase because RunPhase skips components that have not started.
    RunStarts();
    RunFixedSteps();

    RunPhase(phaseLists[1], &Component::Update);
    RunInvokes();
    ResumeRoutines(false);
    for (auto& s : subsystems) s.second->Update();

    RunPhase(phaseLists[2], &Component::LateUpdate);
    for (auto& s : subsystems) s.second->LateUpdate();

    ProcessDestroys();
    ProcessSceneLoads();
    // A second pass, for destroys queued while the old scene was torn down or the new one was
    // built.
    ProcessDestroys();
    // Compacting moves entries and changes their indices, so it waits until no phase is walking
    // the lists.
    CompactComponents();
    for (auto& s : subsystems) s.second->EndFrame();
}

void World::RunFrames(int frames, float realDelta) {
    for (int i = 0; i < frames && !quitRequested; ++i) Step(realDelta);
}

void World::RunSeconds(float seconds, float realDelta) {
    // Rounds to the nearest whole frame: 1 second at 0.3 per frame gives 3.33 and runs 3 frames.
    // The delta must be above zero.
    int frames = static_cast<int>(seconds / realDelta + 0.5f);
    RunFrames(frames, realDelta);
}

bool World::RunUntil(const std::function<bool()>& condition, float maxSeconds, float realDelta) {
    // Rounds up, so 1 second at 0.3 allows 4 frames. The condition is tested before each frame and
    // once more after the last, so one that already holds runs no frame.
    const int frames = static_cast<int>(std::ceil(maxSeconds / realDelta));
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        Step(realDelta);
    }
    return condition();
}

void World::RunPhase(PhaseList& list, void (Component::*hook)()) {
    // Components made during the phase wait for the next frame.
    const size_t count = list.components.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index on each turn, because a hook may register components and make the vector
        // reallocate, or unlist one and leave null here.
        Component* c = list.components[i];
        if (c && c->started && !c->IsDestroying() && c->IsActiveAndEnabled()) (c->*hook)();
    }
}

void World::RunStarts() {
    // Components made by a Start start in the same pass, as they join the end of the list.
    ++startsRunning;
    // The size is read again on each turn so that components added by a Start are reached.
    // Inactive or disabled ones keep their entry and are tried again next frame.
    for (size_t i = 0; i < waitingForStart.size(); ++i) {
        Component* c = waitingForStart[i];
        if (c && !c->started && !c->IsDestroying() && c->IsActiveAndEnabled()) {
            // The entry is cleared and the flag set before the call, so a pass begun from inside
            // Start cannot start the same component twice.
            waitingForStart[i] = nullptr;
            startsDirty = true;
            c->started = true;
            c->Start();
        }
    }
    --startsRunning;
    CompactStarts();
}

void World::CompactStarts() {
    // A pass begun from inside a Start must not compact, as that would shift entries under the
    // outer loop's index. The outermost pass does it when the count is back to 0.
    if (!startsDirty || startsRunning > 0) return;
    size_t out = 0;
    for (Component* c : waitingForStart)
        if (c) {
            // Each survivor learns its new place, which Unlist relies on. From A, null, B the list
            // becomes A, B and B's index drops from 2 to 1. The write position never passes the
            // read position, so nothing unread is overwritten.
            c->startIndex = out;
            waitingForStart[out++] = c;
        }
    waitingForStart.resize(out);
    startsDirty = false;
}

void World::RunFixedSteps() {
    // Time left over carries to later frames. With a fixed step of 0.02 and an empty accumulator,
    // a frame of 0.05 runs two steps and keeps 0.01.
    fixedAccumulator += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int steps = 0;
    while (fixedAccumulator + kTimeEpsilon >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.0f) {
        if (steps >= Time::maxFixedStepsPerFrame) {
            fixedAccumulator = 0.0;  // too far behind: drop the rest rather than spiral
            break;
        }
        fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedStep = true;
        // Hooks, subsystems and routines read the fixed step as deltaTime while a step runs. The
        // frame's own value is put back after each step, before Update needs it.
        Time::deltaTime = Time::fixedDeltaTime;
        RunPhase(phaseLists[0], &Component::FixedUpdate);
        for (auto& s : subsystems) s.second->FixedStep();
        ResumeRoutines(true);
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
        ++steps;
    }
}

void World::SetApplicationPaused(bool paused) {
    // The count is taken first, so components registered by a callback are not notified in this
    // round.
    size_t count = components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components[i]; c && !c->IsDestroying()) c->OnApplicationPause(paused);
}

void World::NotifyQuit() {
    size_t count = components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components[i]; c && !c->IsDestroying()) c->OnApplicationQuit();
}

void World::RegisterComponent(Component* component) {
    // Each list position is stored in the component, so Unlist can clear the entries without a
    // search.
    component->worldIndex = components.size();
    components.push_back(component);
    component->startIndex = waitingForStart.size();
    waitingForStart.push_back(component);
    for (int phase = 0; phase < 3; ++phase)
        if (component->phases & (1u << phase)) {
            component->phaseIndex[phase] = phaseLists[phase].components.size();
            phaseLists[phase].components.push_back(component);
        }
}

void World::Unlist(Component* c) {
    if (c->worldIndex < components.size() && components[c->worldIndex] == c) {
        components[c->worldIndex] = nullptr;
        componentsDirty = true;
    }
    // The pointer is compared as well as the range because the index may be stale: once a
    // component has started, its entry is gone and compaction may have put another component in
    // that place.
    if (c->startIndex < waitingForStart.size() && waitingForStart[c->startIndex] == c) {
        waitingForStart[c->startIndex] = nullptr;
        startsDirty = true;
    }
    for (int phase = 0; phase < 3; ++phase) {
        PhaseList& list = phaseLists[phase];
        if ((c->phases & (1u << phase)) && c->phaseIndex[phase] < list.components.size() &&
            list.components[c->phaseIndex[phase]] == c) {
            list.components[c->phaseIndex[phase]] = nullptr;
            list.dirty = true;
        }
    }
}

void World::CompactPhase(PhaseList& list, int phase) {
    if (!list.dirty) return;
    size_t out = 0;
    for (Component* c : list.components)
        if (c) {
            c->phaseIndex[phase] = out;
            list.components[out++] = c;
        }
    list.components.resize(out);
    list.dirty = false;
}

// Must not run while one of the lists is being walked, since entries move down and the vectors
// shrink.
void World::CompactComponents() {
    for (int phase = 0; phase < 3; ++phase) CompactPhase(phaseLists[phase], phase);
    CompactStarts();
    if (!componentsDirty) return;
    size_t out = 0;
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]) {
            components[i]->worldIndex = out;
            components[out++] = components[i];
        }
    components.resize(out);
    componentsDirty = false;
}

// --- Destruction ---

void World::QueueDestroy(Object* object, float delay) {
    // An object already marked is not queued twice. One waiting on a delay is not marked yet, so a
    // later call can still destroy it sooner, and the older entry's Ref then reads null.
    if (object->IsDestroying()) return;
    if (delay <= 0.0f) {
        object->destroying = true;
        // The whole tree is marked at once, so its components get no further phase hooks this
        // frame although the memory stays until ProcessDestroys.
        if (auto* go = dynamic_cast<GameObject*>(object))
            go->Walk([](GameObject& o) {
                o.destroying = true;
                for (auto& c : o.components) c->destroying = true;
            });
    }
    // The due time is on the scaled clock, so a delayed destroy waits while the time scale is 0.
    pendingDestroys.push_back({Ref<Object>(object), Time::time + std::max(delay, 0.0f)});
}

void World::ProcessDestroys() {
    // Destroy callbacks may queue more; run until nothing due is left.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<Object*> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys) {
            Object* o = p.object.Get();
            if (!o) continue;
            if (p.due <= Time::time + kTimeEpsilon) due.push_back(o);
            else later.push_back(p);
        }
        // The list is replaced before any callback runs, so what callbacks queue lands in the new
        // list and is picked up by the next round.
        pendingDestroys = std::move(later);
        if (due.empty()) return;
        // An earlier entry of this batch may take a later one down with its parent: go by Ref.
        std::vector<Ref<Object>> refs(due.begin(), due.end());
        for (auto& r : refs)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    c->destroying = true;
    if (c->enabledCalled) {
        // Cleared before the call so that OnDisable cannot be run a second time for the same
        // component.
        c->enabledCalled = false;
        c->OnDisable();
    }
    if (c->awoken) c->OnDestroy();
    // Routines, subsystems and lists let go of the component while it still exists. The erase
    // below frees it, so nothing may use it afterwards.
    StopRoutinesOf(c);
    for (auto& s : subsystems) s.second->OnObjectDestroyed(c);
    Unlist(c);
    GameObject* owner = c->gameObject;
    auto& list = owner->components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Gathers parents before children and marks everything before the first callback runs, so each
// callback already sees the whole tree as being destroyed.
void World::CollectForDestroy(GameObject* object, std::vector<Component*>& comps, std::vector<GameObject*>& objects) {
    objects.push_back(object);
    object->destroying = true;
    for (auto& c : object->components) {
        c->destroying = true;
        comps.push_back(c.get());
    }
    for (auto& child : object->children) CollectForDestroy(child.get(), comps, objects);
}

void World::DestroyObjectTree(GameObject* object) {
    std::vector<Component*> comps;
    std::vector<GameObject*> objects;
    CollectForDestroy(object, comps, objects);
    // The work goes in passes over the whole tree: every OnDisable, then every OnDestroy, then the
    // unlisting. Nothing is freed until the end, so a callback can still read its parent, children
    // and fellow components.
    for (Component* c : comps)
        if (c->enabledCalled) {
            c->enabledCalled = false;
            c->OnDisable();
        }
    for (Component* c : comps)
        if (c->awoken) c->OnDestroy();
    for (Component* c : comps) {
        StopRoutinesOf(c);
        for (auto& s : subsystems) s.second->OnObjectDestroyed(c);
        Unlist(c);
    }
    for (GameObject* o : objects)
        for (auto& s : subsystems) s.second->OnObjectDestroyed(o);

    auto& list = object->parent ? object->parent->children : object->scene->roots;
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it != list.end()) list.erase(it);  // frees the whole tree
}

void World::ProcessSceneLoads() {
    if (!pendingSceneLoad.empty()) {
        // The request is taken out before building, so a LoadScene call made by the builder is
        // kept for the next pass instead of being cleared.
        std::string name = std::move(pendingSceneLoad);
        pendingSceneLoad.clear();
        BuildScene(name);
    }
    if (asyncLoad && !asyncLoad->isDone) {
        ++asyncLoad->framesLoading;
        // Progress is counted in frames: 0.15 after the first pass, 0.9 on the sixth. It then
        // stays at 0.9 until activation is allowed.
        asyncLoad->progress = std::min(0.9f, 0.15f * static_cast<float>(asyncLoad->framesLoading));
        if (asyncLoad->progress >= 0.9f && asyncLoad->allowSceneActivation) {
            // A local owner keeps this load alive, since building may start another one and
            // replace asyncLoad. The comparison below then leaves the newer load in place.
            auto load = asyncLoad;
            BuildScene(load->sceneName);
            load->progress = 1.0f;
            load->isDone = true;
            if (asyncLoad == load) asyncLoad.reset();
        }
    }
}

void World::ActivateTree(GameObject* root) {
    if (root->ActiveInHierarchy()) root->PropagateActive(true);
}

// --- Routines ---

uint64_t World::StartRoutine(Component* owner, Routine routine) {
    // Release hands the coroutine over to this method, so a refused start has to destroy it. The
    // result 0 tells the caller that no routine was started.
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    if (!owner || owner->IsDestroying() || !owner->IsActiveAndEnabled()) {
        Log::Warning("비활성 오브젝트에서는 루틴을 시작할 수 없습니다");
        handle.destroy();
        return 0;
    }
    uint64_t id = nextRoutineId++;
    // Listed before its first resume, so the body can be stopped by id, and routines it starts get
    // higher ids further down the list.
    routines.push_back({id, handle, Ref<Component>(owner), owner});
    routinesByOwner[owner].push_back(id);
    // A routine may start another, so the outer id is saved and restored around the resume.
    uint64_t outer = runningRoutineId;
    runningRoutineId = id;
    handle.resume();
    runningRoutineId = outer;
    // Ids rise with position, so the new routine is found by a binary search.
    auto it = std::lower_bound(routines.begin(), routines.end(), id,
                               [](const RoutineEntry& e, uint64_t wanted) { return e.id < wanted; });
    if (it != routines.end() && it->id == id && (it->stopped || it->handle.promise().finished)) {
        // Ended (or was stopped) before its first wait.
        it->stopped = true;
        if (it->handle) it->handle.destroy();
        it->handle = {};
    }
    return id;
}

void World::StopRoutine(uint64_t id) {
    auto it = std::lower_bound(routines.begin(), routines.end(), id,
                               [](const RoutineEntry& e, uint64_t wanted) { return e.id < wanted; });
    if (it == routines.end() || it->id != id || it->stopped) return;
    it->stopped = true;
    // A coroutine cannot be destroyed from within its own running body. The running one is only
    // marked, and whoever resumed it destroys it once control returns.
    if (id != runningRoutineId && it->handle) {
        it->handle.destroy();
        it->handle = {};
    }
}

bool World::RoutineRunning(uint64_t id) const {
    auto it = std::lower_bound(routines.begin(), routines.end(), id,
                               [](const RoutineEntry& e, uint64_t wanted) { return e.id < wanted; });
    return it != routines.end() && it->id == id && !it->stopped;
}

void World::StopRoutinesOf(Component* owner) {
    auto found = routinesByOwner.find(owner);
    if (found == routinesByOwner.end()) return;
    // Stopping may not start routines of this owner, but take the ids first all the same.
    std::vector<uint64_t> ids = std::move(found->second);
    routinesByOwner.erase(found);
    for (uint64_t id : ids) StopRoutine(id);
}

void World::ForgetRoutine(const RoutineEntry& entry) {
    // The owner pointer serves only as a map key and is not followed, so this works after the
    // owner is gone. StopRoutinesOf may already have removed the list.
    auto found = routinesByOwner.find(entry.ownerKey);
    if (found == routinesByOwner.end()) return;
    std::vector<uint64_t>& ids = found->second;
    ids.erase(std::remove(ids.begin(), ids.end(), entry.id), ids.end());
    if (ids.empty()) routinesByOwner.erase(found);
}

size_t World::RunningRoutineCount() const {
    size_t n = 0;
    // Stopped entries stay listed until the next ResumeRoutines, so the vector's size would count
    // too many.
    for (const auto& e : routines)
        if (!e.stopped) ++n;
    return n;
}

bool World::Wakes(const RoutineEntry& entry, bool fixedPhase) const {
    const RoutineWait& w = entry.handle.promise().root->leaf->wait;
    using K = RoutineWait::Kind;
    // Fixed waits wake only in the fixed phase, and the other kinds only outside it. Reaching the
    // wake time is not enough here: fixedTime must have passed it.
    if (fixedPhase) return w.kind == K::Fixed && Time::fixedTime > w.wakeTime + kTimeEpsilon;
    // A wait requested in frame 10 wakes in frame 11 at the earliest, even when its time is
    // already up.
    if (Time::frameCount <= w.requestFrame) return false;
    switch (w.kind) {
        case K::Seconds: return Time::time + kTimeEpsilon >= w.wakeTime;
        case K::Realtime: return Time::unscaledTime + kTimeEpsilon >= w.wakeTime;
        // A wait without a condition counts as met.
        case K::Until: return !w.until || w.until();
        case K::NextFrame: return true;
        default: return false;
    }
}

void World::ResumeOne(RoutineEntry& entry) {
    // The innermost waiting coroutine is resumed, the same one whose wait Wakes examined, while
    // the entry's handle stays that of the outermost. The entry is not read after the resume,
    // because the body may start routines and make the vector reallocate.
    Routine::promise_type* leaf = entry.handle.promise().root->leaf;
    uint64_t outer = runningRoutineId;
    runningRoutineId = entry.id;
    Routine::Handle::from_promise(*leaf).resume();
    runningRoutineId = outer;
}

void World::ResumeRoutines(bool fixedPhase) {
    struct Ready {
        uint64_t id;
        double key;
    };
    // Ready routines are gathered first and resumed afterwards, so one started during the resumes
    // waits for a later pass.
    std::vector<Ready> ready;
    for (auto& e : routines) {
        if (e.stopped) continue;
        Component* owner = e.owner.Get();
        if (!owner || owner->IsDestroying()) {
            // This marks the entry without erasing it, so the loop over the vector stays valid.
            StopRoutine(e.id);
            continue;
        }
        if (!Wakes(e, fixedPhase)) continue;
        const RoutineWait& w = e.handle.promise().root->leaf->wait;
        // Timed waits sort by when they were due and the others by the present time. At time 5.0,
        // waits due at 4.98 and 4.99 resume in that order, ahead of a next-frame wait. Equal keys
        // go by id, the oldest first.
        double key =
            (w.kind == RoutineWait::Kind::Seconds || w.kind == RoutineWait::Kind::Realtime) ? w.wakeTime : Time::time;
        ready.push_back({e.id, key});
    }
    std::stable_sort(ready.begin(), ready.end(),
                     [](const Ready& a, const Ready& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; });
    for (const Ready& r : ready) {
        // Entries may be appended while resuming, so find each by id (ids rise with position).
        auto it = std::lower_bound(routines.begin(), routines.end(), r.id,
                                   [](const RoutineEntry& e, uint64_t id) { return e.id < id; });
        if (it == routines.end() || it->id != r.id || it->stopped) continue;
        ResumeOne(*it);
        // Searched again because the resume may have appended entries and invalidated the
        // iterator. The entry still exists, as erasing waits until the loop is over.
        it = std::lower_bound(routines.begin(), routines.end(), r.id,
                              [](const RoutineEntry& e, uint64_t id) { return e.id < id; });
        if (it->stopped || it->handle.promise().finished) {
            it->stopped = true;
            if (it->handle) it->handle.destroy();
            it->handle = {};
        }
    }
    // Erasing keeps the remaining order, so ids still rise with position as the binary searches
    // require.
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [this](const RoutineEntry& e) {
                                      if (e.stopped) ForgetRoutine(e);
                                      return e.stopped;
                                  }),
                   routines.end());
}

// --- Delayed calls by name ---

void World::AddInvoke(Component* owner, std::string_view name, float delay, float rate) {
    // Due times follow the scaled clock, and a negative delay means due at once. A rate above 0
    // makes the call repeat, and the order number settles ties between equal due times.
    invokes.push_back(
        {Ref<Component>(owner), std::string(name), Time::time + std::max(delay, 0.0f), rate, nextInvokeOrder++});
}

void World::CancelInvokes(Component* owner, std::string_view name, bool all) {
    // Entries are only marked, because a call made by RunInvokes may cancel others. RunInvokes
    // erases them when its calls are done.
    for (auto& inv : invokes)
        if (inv.owner.Get() == owner && (all || inv.name == name)) inv.cancelled = true;
}

bool World::HasInvoke(const Component* owner, std::string_view name) const {
    // An empty name matches any pending call of the owner.
    for (const auto& inv : invokes)
        if (!inv.cancelled && inv.owner.Get() == owner && (name.empty() || inv.name == name)) return true;
    return false;
}

void World::RunInvokes() {
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes.size(); ++i)
        if (!invokes[i].cancelled && invokes[i].due <= Time::time + kTimeEpsilon) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        return invokes[a].due != invokes[b].due ? invokes[a].due < invokes[b].due : invokes[a].order < invokes[b].order;
    });
    // Owners and names are copied out because the calls may add entries and make the vector
    // reallocate.
    std::vector<std::pair<Ref<Component>, std::string>> calls;
    for (size_t i : due) {
        InvokeEntry& inv = invokes[i];
        // The next time counts from the due time, not from now, which keeps the rhythm: due at 1.0
        // with rate 0.5, a call handled at 1.2 is next due at 1.5. Each entry runs at most once a
        // pass, so a late one catches up over several frames.
        if (inv.rate > 0.0f) inv.due += inv.rate;
        else inv.cancelled = true;
        calls.emplace_back(inv.owner, inv.name);
    }
    for (auto& [ref, name] : calls) {
        Component* c = ref.Get();
        // An earlier call in this batch may have destroyed the owner.
        if (!c || c->IsDestroying()) continue;
        if (!c->CallMethod(name)) Log::Errorf("호출할 수 없는 함수 이름입니다: {}", name);
    }
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(),
                                 [](const InvokeEntry& e) { return e.cancelled || !e.owner.Get(); }),
                  invokes.end());
}

}  // namespace engine

namespace engine {
void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Get().MakePersistent(object);
}

void World::MakePersistent(GameObject* object) {
    while (object->parent) object = object->parent;
    // The climb to the topmost parent means the whole tree moves, even when a child was passed in.
    // BuildScene clears only the active scene's roots, so the tree then outlasts scene changes.
    Scene& from = *object->scene;
    Scene& to = *persistentScene;
    if (&from == &to) return;
    auto it = std::find_if(from.roots.begin(), from.roots.end(), [object](const auto& p) { return p.get() == object; });
    if (it == from.roots.end()) return;
    // Ownership is taken out before the slot is erased, otherwise the erase would delete the tree.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.roots.erase(it);
    owned->Walk([&to](GameObject& o) {
        // Every object needs the new scene pointer: DestroyObjectTree uses it to find the root
        // list that owns the object.
        o.scene = &to;
        o.persistent = true;
    });
    to.roots.push_back(std::move(owned));
}
}  // namespace engine
