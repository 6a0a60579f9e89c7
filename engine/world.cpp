/*
 * Owns the game objects and drives them frame by frame: lifecycle hooks, fixed and normal updates,
 * routines and delayed destruction. Objects sit in numbered slots, mirrored in a handle table that
 * is published for the current world. The update lists and the routine table stay sorted by
 * creation number, so entries can be found by binary search. Hooks may create or destroy things
 * while a list is being walked, so removal only nulls or marks an entry, and a later compaction
 * drops it.
 */
#include "engine/world.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/log.h"

namespace fourteen {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // a wait of 0.25 s at 1/60 s frames ends after 15 frames
}  // namespace

namespace Time {
float Delta() { return World::Current().Delta(); }
double Total() { return World::Current().Total(); }
std::uint64_t Frame() { return World::Current().Frame(); }
}  // namespace Time

namespace routine_detail {
std::uint64_t CurrentFrame() { return World::Current().Frame(); }
double CurrentTime() { return World::Current().Total(); }
}  // namespace routine_detail

void Routine::promise_type::unhandled_exception() {
    // An exception leaving a routine ends the program here instead of travelling into the frame
    // loop that resumed it.
    Log::Error("a routine threw an exception");
    std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far must be destroyed before its handle is overwritten, or it would
        // leak.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Emptying the source leaves one owner, so the frame is not destroyed twice.
        o.handle_ = {};
    }
    return *this;
}
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

World::World() : previous_(current_) {
    // Worlds nest like a stack: the destructor puts previous_ back as current, so they must be
    // destroyed in reverse order of creation.
    current_ = this;
    slots_.emplace_back();  // index 0 is never used
    handles_.emplace_back();
    Publish();
}

void World::Publish() const {
    // These are a raw pointer and a size, so this must run again whenever handles_ grows, since
    // growth can move its storage.
    HandleTable::slots = handles_.data();
    HandleTable::size = handles_.size();
}

World::~World() {
    // Routine frames go first, while the objects their locals may touch still exist.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Objects are dropped without hooks: the world is going away.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        handles_[i].object = nullptr;  // reads as none while it goes, as the slot does
        slots_[i].object.reset();
    }
    current_ = previous_;
    if (current_) {
        current_->Publish();
    } else {
        HandleTable::slots = nullptr;
        HandleTable::size = 0;
    }
}

Obj World::CreateObject(std::string name, Obj parent, bool ui) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        handles_.emplace_back();
        // Only the current world's table is published; another world that grows must not replace
        // it.
        if (current_ == this) Publish();
    }
    Slot& s = slots_[index];
    // Generations come from one count for every world of the run, so a handle kept from another
    // world (an earlier engine's, a data check's) never reads as an object of this one.
    static std::atomic<std::uint32_t> issued{0};
    do s.generation = ++issued;
    while (s.generation == 0);
    s.persistent = false;
    s.object = std::make_unique<GameObject>();
    // The entry mirrors the slot at the same index; a reused slot has a new generation, so handles
    // to its former object no longer match.
    handles_[index] = {s.object.get(), s.generation};
    Obj handle(index, s.generation);
    GameObject& o = *s.object;
    o.self_ = handle;
    o.name = std::move(name);
    if (ui) o.rect = std::make_unique<RectTransform>();
    ++liveCount_;
    if (GameObject* p = parent.get()) {
        o.parent_ = parent;
        // Under an inactive parent the new object starts out inactive.
        o.activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(handle);
    } else {
        roots_.push_back(handle);
    }
    return handle;
}

void World::OnComponentAdded(GameObject& o, Component& c) {
    // Numbers only rise, so appending keeps the update lists sorted, which NullOut relies on.
    c.order_ = nextOrder_++;
    if (c.hooks_.fixedUpdate) fixedUpdaters_.push_back(&c);
    if (c.hooks_.update) updaters_.push_back(&c);
    if (c.hooks_.lateUpdate) lateUpdaters_.push_back(&c);
    // During a build the hooks are held back until EndBuild, so Awake sees the finished tree
    // rather than a half-made one.
    if (building_ == 0 && o.ActiveInHierarchy()) {
        c.awoken_ = true;
        QueueStart(c);
        c.Awake();
        if (Get(o.self()) && c.enabled && !c.enabledHook_) {
            c.enabledHook_ = true;
            c.OnEnable();
        }
    }
}

void World::EndBuild(const std::vector<Obj>& roots) {
    // Builds nest: at depth two the inner call lowers the count to 1 and returns, and waking is
    // left to the outermost one.
    if (--building_ > 0) return;
    for (Obj root : roots)
        if (GameObject* r = root.get(); r && r->ActiveInHierarchy()) AwakeTree(*r);
}

// Wakes an object's components in order, then its children. Callers make sure the ancestors are
// active, so only activeSelf_ is tested here.
void World::AwakeTree(GameObject& o) {
    if (!o.activeSelf_) return;
    // Taken before any hook runs, so that after Awake the object's survival can be tested without
    // touching o.
    Obj self = o.self();
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // Awake runs once in a component's life; switching the object off and on again brings only
        // OnEnable.
        if (!c->awoken_) {
            c->awoken_ = true;
            QueueStart(*c);
            c->Awake();
            if (!Get(self)) return;
        }
        if (c->enabled && !c->enabledHook_) {
            c->enabledHook_ = true;
            c->OnEnable();
        }
    }
    // Children may be added by the hooks above: walk by index.
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (GameObject* ch = o.children_[i].get()) AwakeTree(*ch);
}

void World::DisableTree(GameObject& o) {
    // A subtree that was already switched off has had its OnDisable calls, so it is skipped.
    if (!o.activeSelf_) return;
    for (auto& c : o.components_) {
        // Routines end for good here; reactivating the object does not resume them.
        StopRoutines(c.get());
        // The flag pairs the hooks: OnDisable runs only after an OnEnable that has not been
        // answered yet.
        if (c->enabledHook_) {
            c->enabledHook_ = false;
            c->OnDisable();
        }
    }
    for (Obj ch : o.children_)
        if (GameObject* g = ch.get()) DisableTree(*g);
}

void World::OnActiveChanged(GameObject& o, bool wasActive) {
    bool parentActive = !o.parent_ || o.parent_->ActiveInHierarchy();
    // Under an inactive parent the object's effective state does not change, so no hook runs.
    if (!parentActive) return;
    if (o.activeSelf_ && !wasActive) {
        if (building_ == 0) AwakeTree(o);
    } else if (!o.activeSelf_ && wasActive) {
        o.activeSelf_ = true;  // walk the tree as it was, then switch it off
        DisableTree(o);
        o.activeSelf_ = false;
    }
}

void World::Reparent(GameObject& child, Obj newParent) {
    Obj self = child.self();
    if (GameObject* old = child.parent_.get()) {
        auto& l = old->children_;
        l.erase(std::remove(l.begin(), l.end(), self), l.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    }
    // Cleared first, so an empty or dead newParent leaves the child as a root. In either case it
    // goes to the end of its new list, and so comes last among its siblings in searches.
    child.parent_ = {};
    if (GameObject* p = newParent.get()) {
        child.parent_ = newParent;
        p->children_.push_back(self);
    } else {
        roots_.push_back(self);
    }
    child.RefreshActive();
}

void World::Destroy(Obj o, float delay) {
    GameObject* g = o.get();
    if (!g) return;
    if (delay <= 0) g->pendingDestroy_ = true;
    // Only queued: EndFrame does the work. A delay of 0.5 asked for at time 2.0 is due in the
    // first frame whose total reaches 2.5, and a negative delay counts as 0. Asking twice does no
    // harm, because the second entry finds a dead handle.
    pendingDestroy_.push_back({o, total_ + std::max(0.f, delay)});
}

void World::DestroyImmediate(Obj o) {
    GameObject* g = o.get();
    if (!g) return;
    // The whole tree gets OnDisable before any object in it gets OnDestroy.
    if (g->ActiveInHierarchy()) DisableTree(*g);
    if (GameObject* p = g->parent_.get()) {
        auto& l = p->children_;
        l.erase(std::remove(l.begin(), l.end(), o), l.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    }
    DestroyTree(*g);
}

void World::DestroyTree(GameObject& o) {
    // Children go before their parent. The loop walks a copy, so changes to the list do not
    // disturb it.
    for (Obj ch : std::vector<Obj>(o.children_))
        if (GameObject* g = ch.get()) DestroyTree(*g);
    for (auto& c : o.components_) {
        StopRoutines(c.get());
        // A component that never had Awake gets no OnDestroy either.
        if (c->awoken_) c->OnDestroy();
        // Must happen while the component is still alive, because the search reads its order_.
        RemoveFromUpdates(c.get());
        componentsDirty_ = true;
    }
    std::uint32_t index = o.self().Index();
    Slot& s = slots_[index];
    std::unique_ptr<GameObject> dying = std::move(s.object);
    handles_[index].object = nullptr;
    s.persistent = false;
    freeSlots_.push_back(index);
    --liveCount_;
    // `dying` is released here, after its slot already reads as none.
}

void World::Collect(GameObject& o, const std::function<void(GameObject&)>& f, bool includeInactive) const {
    // An inactive object hides its whole subtree, including children that are active themselves.
    if (!includeInactive && !o.activeSelf_) return;
    f(o);
    for (Obj ch : o.children_)
        if (GameObject* g = ch.get()) Collect(*g, f, includeInactive);
}

void World::ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const {
    for (Obj r : roots_)
        if (GameObject* g = r.get()) Collect(*g, f, includeInactive);
}

Obj World::Find(std::string_view name) const {
    Obj found;
    ForEachObject(
        [&](GameObject& g) {
            // Parents come before children and roots follow list order, so with duplicate names
            // the first in that order wins. The walk cannot stop early, hence the test on found.
            if (!found && g.name == name) found = g.self();
        },
        false);
    return found;
}

Obj World::FindWithTag(std::string_view tag) const {
    Obj found;
    ForEachObject(
        [&](GameObject& g) {
            if (!found && g.tag == tag) found = g.self();
        },
        false);
    return found;
}

std::vector<Obj> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Obj> out;
    ForEachObject(
        [&](GameObject& g) {
            if (g.tag == tag) out.push_back(g.self());
        },
        false);
    return out;
}

void World::DontDestroyOnLoad(Obj o) {
    GameObject* g = o.get();
    if (!g) return;
    if (g->parent_) g->SetParent({});  // only roots are kept, as whole trees
    slots_[o.Index()].persistent = true;
}

// DontDestroyOnLoad marks only the root's slot, so the children of a kept tree are not marked
// themselves.
bool World::IsPersistent(Obj o) const { return Get(o) && slots_[o.Index()].persistent; }

void World::ClearScene() {
    // Walks a copy because DestroyImmediate removes entries from roots_.
    for (Obj r : std::vector<Obj>(roots_))
        if (!IsPersistent(r)) DestroyImmediate(r);
    // Drops requests whose object has just gone; delayed destroys of kept objects stay queued.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) { return !p.object; }),
                          pendingDestroy_.end());
}

// ---- frames ----------------------------------------------------------------------------------

void World::BeginFrame(float dt) {
    ++frame_;
    delta_ = dt;
    total_ += dt;
    fixedAccumulator_ += dt;
}

void World::RunFixedUpdates() {
    // Runs as many whole steps as fit and carries the rest over: a frame 2.5 steps long gives two
    // passes and leaves half a step for the next frame.
    while (fixedAccumulator_ + kTimeEpsilon >= Time::kFixedDelta) {
        fixedAccumulator_ -= Time::kFixedDelta;
        for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            // Step calls this before RunUpdates, so a component gets its first FixedUpdate in a
            // frame after the one that ran its Start.
            if (c && c->started_ && c->enabled && c->gameObject().ActiveInHierarchy()) c->FixedUpdate();
        }
    }
}

// Into unstarted_ by creation order; a start pass in progress keeps its place in the list.
void World::QueueStart(Component& c) {
    // Late arrivals happen when an older inactive object wakes. With orders 3, 7, 9 queued and
    // startNext_ at 2, order 5 goes in at index 1 and startNext_ becomes 3, still pointing at 9.
    // The newcomer then waits for the next pass.
    auto at = unstarted_.end();
    while (at != unstarted_.begin() && (!at[-1] || at[-1]->order_ > c.order_)) --at;
    if (static_cast<std::size_t>(at - unstarted_.begin()) < startNext_) ++startNext_;
    unstarted_.insert(at, &c);
}

void World::RunUpdates() {
    // Components that exist now get Start, then all started ones get Update; components made
    // during this pass start next frame.
    const std::size_t updates = updaters_.size();
    const std::uint64_t madeBefore = nextOrder_;
    for (startNext_ = 0; startNext_ < unstarted_.size();) {
        Component* c = unstarted_[startNext_++];
        if (!c) continue;
        // The list is sorted, so everything after the first new component is new as well and stays
        // queued.
        if (c->order_ >= madeBefore) break;
        // A disabled or inactive component stays in the list and is tried again every frame until
        // it can start.
        if (!c->started_ && c->enabled && c->gameObject().ActiveInHierarchy()) {
            c->started_ = true;
            c->Start();
        }
    }
    // Back to 0 so that an insertion between passes does not shift it.
    startNext_ = 0;
    std::erase_if(unstarted_, [](const Component* c) { return !c || c->started_; });
    // The count was taken before the Start calls, which may have added updaters. Entries are
    // nulled but not erased during the pass, so the indexes stay valid.
    for (std::size_t i = 0; i < updates; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->enabled && c->gameObject().ActiveInHierarchy()) c->Update();
    }
}

void World::RunLateUpdates() {
    const std::size_t n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_ && c->enabled && c->gameObject().ActiveInHierarchy()) c->LateUpdate();
    }
}

void World::EndFrame() {
    // Destroys that are due, in the order they were asked for.
    std::vector<PendingDestroy> due;
    // Requests not yet due move to the front and due ones to the back, both keeping their order.
    auto keep = std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                      [&](const PendingDestroy& p) { return p.at > total_ + kTimeEpsilon; });
    due.assign(keep, pendingDestroy_.end());
    // Taken off the queue before any hook runs, because OnDisable or OnDestroy may call Destroy
    // and grow it. Such new requests wait for the next EndFrame.
    pendingDestroy_.erase(keep, pendingDestroy_.end());
    for (auto& p : due) DestroyImmediate(p.object);
    // No list is being walked at this point, so entries can be erased and indexes may shift.
    if (routinesDirty_) CompactRoutines();
    if (componentsDirty_) CompactComponents();
}

void World::Step(float dt) {
    BeginFrame(dt);
    RunFixedUpdates();
    // Routines run between Update and LateUpdate, so LateUpdate sees their results. Queued
    // destroys come last, so an object destroyed in Update still gets this frame's LateUpdate.
    RunUpdates();
    RunRoutines();
    RunLateUpdates();
    EndFrame();
}

namespace {
// The lists are in creation order; entries already removed read as null, so step over them.
void NullOut(std::vector<Component*>& list, const Component* c) {
    // Binary search by order_ that tolerates holes: a null middle moves the probe right to the
    // next live entry. To find order 1 in 1, null, null, 8, 9 it probes 8 and cuts to the first
    // two, finds only a hole from the middle on and cuts to the first, then hits. A component not
    // in the list changes nothing.
    auto lo = list.begin(), hi = list.end();
    while (lo < hi) {
        auto mid = lo + (hi - lo) / 2;
        auto probe = mid;
        while (probe < hi && *probe == nullptr) ++probe;
        if (probe == hi) {
            // Everything from mid on is null, so only the left part can hold c.
            hi = mid;
            continue;
        }
        if (*probe == c) {
            *probe = nullptr;
            return;
        }
        if ((*probe)->order_ < c->order_)
            lo = probe + 1;
        else
            hi = mid;
    }
}
}  // namespace

void World::RemoveFromUpdates(Component* c) {
    NullOut(unstarted_, c);  // also when it started in this very pass, before the list was swept
    if (c->hooks_.fixedUpdate) NullOut(fixedUpdaters_, c);
    if (c->hooks_.update) NullOut(updaters_, c);
    if (c->hooks_.lateUpdate) NullOut(lateUpdaters_, c);
}

void World::CompactComponents() {
    for (auto* list : {&unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase(*list, nullptr);
    componentsDirty_ = false;
}

// ---- routines --------------------------------------------------------------------------------

RoutineRef World::StartRoutine(Component* owner, Routine r) {
    // The frame now belongs to this function, so each path must either destroy it or store it in
    // routines_.
    Routine::Handle h = r.Release();
    if (!h) return {};
    if (!owner || !owner->object() || !owner->gameObject().ActiveInHierarchy()) {
        Log::Warning("a routine was started on an inactive object and is dropped");
        h.destroy();
        return {};
    }
    // Rising ids keep routines_ sorted, as FindRoutine needs.
    std::uint64_t id = nextRoutine_++;
    routines_.push_back({id, h, owner, owner->object(), false});
    ResumeSlot(routines_.size() - 1);  // runs at once up to its first wait
    return RoutineRef(id);
}

void World::ResumeSlot(std::size_t i) {
    // Copied out before resuming, because the routine may start others and move the vector's
    // storage.
    Routine::Handle h = routines_[i].handle;
    std::uint64_t id = routines_[i].id;
    h.resume();
    // The vector may have grown while it ran; find the slot again by id.
    std::size_t j = FindRoutine(id);
    if (j == routines_.size()) return;
    // A routine that stopped itself is already marked, but its frame lives until CompactRoutines,
    // so asking the handle is still valid.
    if (h.done()) {
        routines_[j].finished = true;
        routinesDirty_ = true;
    }
}

std::size_t World::FindRoutine(std::uint64_t id) const {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const RoutineSlot& s, std::uint64_t v) { return s.id < v; });
    // The table's size stands for "not found".
    if (it == routines_.end() || it->id != id) return routines_.size();
    return static_cast<std::size_t>(it - routines_.begin());
}

bool World::RoutineRunning(std::uint64_t id) const {
    std::size_t i = FindRoutine(id);
    return i < routines_.size() && !routines_[i].finished;
}

int World::RoutineCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.finished; }));
}

std::vector<World::RoutineOwner> World::RoutineOwners() const {
    std::vector<RoutineOwner> out;
    for (const auto& r : routines_)
        if (!r.finished) out.push_back({r.ownerObject, r.owner});
    return out;
}

void World::StopRoutines(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner && !r.finished) {
            // Only marked, because the owner may be stopping the very routine that is running, and
            // a running frame must not be destroyed.
            r.finished = true;
            routinesDirty_ = true;
        }
}

void World::StopRoutine(RoutineRef ref) {
    std::size_t i = FindRoutine(ref.Id());
    if (i < routines_.size() && !routines_[i].finished) {
        routines_[i].finished = true;
        routinesDirty_ = true;
    }
}

bool World::WaitOver(const RoutineWait& w) const {
    // A wait begun in frame 10 can end in frame 11 at the earliest, even one of zero seconds.
    if (frame_ <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return total_ + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::Until:
            // A missing condition never becomes true, so such a wait lasts until the routine is
            // stopped.
            return w.condition && w.condition();
        case RoutineWait::Kind::Routine:
            // Being stopped counts as well as finishing, so a waiter is not left hanging when the
            // other routine is cut off.
            return !RoutineRunning(w.routine);
    }
    return true;
}

double World::NextTimedWake() const {
    // Infinity means no timed wait is pending; waits on a condition, a frame or another routine
    // are not counted.
    double wake = std::numeric_limits<double>::infinity();
    for (const RoutineSlot& r : routines_)
        if (!r.finished && r.handle.promise().wait.kind == RoutineWait::Kind::Seconds)
            wake = std::min(wake, r.handle.promise().wait.until);
    return wake;
}

void World::RunRoutines() {
    // Routines started during this pass wait at least until the next frame.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& r = routines_[i];
        if (r.finished) continue;
        GameObject* o = Get(r.ownerObject);
        // Losing its object, or having it switched off, ends a routine rather than pausing it.
        if (!o || !o->ActiveInHierarchy()) {
            r.finished = true;
            routinesDirty_ = true;
            continue;
        }
        if (!WaitOver(r.handle.promise().wait)) continue;
        // The reference r must not be used after this call, since the routine may grow the table.
        ResumeSlot(i);
    }
    if (routinesDirty_) CompactRoutines();
}

void World::CompactRoutines() {
    // The stable partition keeps the survivors in id order for FindRoutine.
    auto dead = std::stable_partition(routines_.begin(), routines_.end(),
                                      [](const RoutineSlot& s) { return !s.finished; });
    std::vector<Routine::Handle> drop;
    for (auto it = dead; it != routines_.end(); ++it) drop.push_back(it->handle);
    routines_.erase(dead, routines_.end());
    routinesDirty_ = false;
    // Destroying a frame runs destructors of its locals, which may not start routines but may
    // touch objects; do it after the table is consistent.
    for (auto h : drop) h.destroy();
}

// ---- shorthands ------------------------------------------------------------------------------

Obj Find(std::string_view name) { return World::Current().Find(name); }
Obj FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }
std::vector<Obj> FindAllWithTag(std::string_view tag) { return World::Current().FindAllWithTag(tag); }
// Without a delay the object still lasts until this frame's EndFrame.
void Destroy(Obj o, float delay) { World::Current().Destroy(o, delay); }

}  // namespace fourteen
