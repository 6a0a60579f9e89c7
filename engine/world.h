#pragma once
// The world: the table of scene objects, the life cycle of their components, the routine
// scheduler, deferred destruction and the game clock. One world is current at a time (the engine's);
// tests make their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace fourteen {

namespace Time {
float Delta();                               // seconds of the current frame
double Total();                              // seconds since start
std::uint64_t Frame();                       // number of the current frame (the first frame is 1)
inline constexpr float kFixedDelta = 0.02f;  // physics step
}  // namespace Time

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() { return *current_; }
    static bool HasCurrent() { return current_ != nullptr; }

    // Objects. A new object is active; UI objects carry a RectTransform.
    Obj CreateObject(std::string name, Obj parent = {}, bool ui = false);
    GameObject* Get(Obj o) const {
        // Every handle dereference lands here: kept inline.
        if (o.Index() == 0 || o.Index() >= slots_.size()) return nullptr;
        const Slot& s = slots_[o.Index()];
        return s.generation == o.Generation() ? s.object.get() : nullptr;
    }
    // Deferred to the end of the frame (or of the frame in which the delay runs out).
    void Destroy(Obj o, float delay = 0);
    // At once, for scene unloading and tests.
    void DestroyImmediate(Obj o);
    const std::vector<Obj>& Roots() const { return roots_; }
    // Active objects only, depth first over the roots in order.
    Obj Find(std::string_view name) const;
    Obj FindWithTag(std::string_view tag) const;
    std::vector<Obj> FindAllWithTag(std::string_view tag) const;
    void ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive = true) const;
    int ObjectCount() const { return liveCount_; }

    // Kept across scene loads.
    void DontDestroyOnLoad(Obj o);
    bool IsPersistent(Obj o) const;
    // Destroys every object that is not kept, at once.
    void ClearScene();

    // Delays Awake of objects created while building a tree until the whole tree is built.
    void BeginBuild() { ++building_; }
    void EndBuild(const std::vector<Obj>& roots);

    // One frame of the life cycle: Start, Update, routines, LateUpdate, end-of-frame destroys.
    // FixedUpdate runs on its own 0.02 s step from the frame time.
    void BeginFrame(float dt);
    void RunFixedUpdates();
    void RunUpdates();
    void RunRoutines();
    void RunLateUpdates();
    void EndFrame();
    // All of the above.
    void Step(float dt);

    float Delta() const { return delta_; }
    double Total() const { return total_; }
    std::uint64_t Frame() const { return frame_; }

    // Routines.
    RoutineRef StartRoutine(Component* owner, Routine r);
    void StopRoutines(const Component* owner);
    void StopRoutine(RoutineRef r);
    bool RoutineRunning(std::uint64_t id) const;
    int RoutineCount() const;
    // The game time at which the first routine waiting for Seconds is due; infinity if none waits so.
    double NextTimedWake() const;
    // Who owns each routine still running, for checks that no routine outlives its object.
    struct RoutineOwner {
        Obj object;
        const Component* component = nullptr;
    };
    std::vector<RoutineOwner> RoutineOwners() const;

    // Called by GameObject.
    void OnComponentAdded(GameObject& o, Component& c);
    void OnActiveChanged(GameObject& o, bool wasActive);
    void Reparent(GameObject& child, Obj newParent);

  private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 0;
        bool persistent = false;
    };
    struct RoutineSlot {
        std::uint64_t id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        Obj ownerObject;
        bool finished = false;
    };
    void AwakeTree(GameObject& o);
    void DisableTree(GameObject& o);
    void DestroyTree(GameObject& o);
    bool WaitOver(const RoutineWait& w) const;
    void ResumeSlot(std::size_t i);
    void CompactRoutines();
    void CompactComponents();
    void RemoveFromUpdates(Component* c);
    std::size_t FindRoutine(std::uint64_t id) const;
    void Collect(GameObject& o, const std::function<void(GameObject&)>& f, bool includeInactive) const;

    std::vector<Slot> slots_;
    std::vector<HandleSlot> handles_;  // the slots as handles read them (HandleTable)
    void Publish() const;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Obj> roots_;
    // Components by what the frame still does with them, each list in creation order (order_
    // increases), null where destroyed until compaction: those awoken but not yet started (one
    // on an object that was never active waits outside every list), and those with each
    // per-frame hook (only these are visited every frame).
    std::vector<Component*> unstarted_, fixedUpdaters_, updaters_, lateUpdaters_;
    // The start pass in progress over unstarted_: the next index to visit.
    std::size_t startNext_ = 0;
    void QueueStart(Component& c);
    bool componentsDirty_ = false;
    std::uint64_t nextOrder_ = 1;
    std::vector<RoutineSlot> routines_;  // start order (ids increase)
    std::uint64_t nextRoutine_ = 1;
    bool routinesDirty_ = false;
    struct PendingDestroy {
        Obj object;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    int building_ = 0;
    int liveCount_ = 0;
    float delta_ = 0;
    double total_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frame_ = 0;
    World* previous_ = nullptr;
    static inline World* current_ = nullptr;
};

// Shorthands for the current world, as the behaviours use them.
Obj Find(std::string_view name);
Obj FindWithTag(std::string_view tag);
std::vector<Obj> FindAllWithTag(std::string_view tag);
void Destroy(Obj o, float delay = 0);
inline void Destroy(const GameObject& o, float delay = 0) { Destroy(o.self(), delay); }

}  // namespace fourteen
