/*
 * Brings answers to the main thread and runs them in a later frame than the one they were asked
 * in. Post queues an answer on the host directly, while Arrive leaves it in an inbox under the
 * mutex, which Collect empties into the same queue during Update. LaterAnswers and its ServiceHost
 * point at each other, and whichever is destroyed first clears the other's pointer.
 */
#include "services/service_host.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"

namespace fourteen {

LaterAnswers::~LaterAnswers() {
    if (!host_) return;
    // The answers speak for this client: none may arrive once it is gone.
    host_->owner_ = nullptr;
    host_->waiting_.clear();
}

ServiceHost* LaterAnswers::Host() {
    if (host_ || !World::HasCurrent()) return host_;
    World& world = World::Current();
    Obj o = world.CreateObject(hostName);
    world.DontDestroyOnLoad(o);
    host_ = o->AddComponent<ServiceHost>();
    host_->owner_ = this;
    std::lock_guard lock(mutex_);
    ++hostNumber_;
    return host_;
}

void LaterAnswers::Post(std::function<void()> answer) {
    ServiceHost* host = Host();
    if (!host) {
        Log::Warning("online service: no game is running to receive an answer; it is dropped");
        return;
    }
    host->waiting_.push_back({Time::Frame(), std::move(answer)});
}

int LaterAnswers::Waiting() const {
    std::lock_guard lock(mutex_);
    return (host_ ? static_cast<int>(host_->waiting_.size()) : 0) + inHand_ + static_cast<int>(inbox_.size());
}

LaterAnswers::Ticket LaterAnswers::Expect() {
    // Host() may take the mutex itself, and std::mutex is not recursive, so this call must come
    // before the lock.
    const bool world = Host() != nullptr;
    std::lock_guard lock(mutex_);
    ++inHand_;
    return {world ? hostNumber_ : 0, Time::Frame()};
}

void LaterAnswers::Arrive(Ticket ticket, std::function<void()> answer) {
    std::lock_guard lock(mutex_);
    // The count falls even for an answer that is dropped, or Collect would wait for it forever.
    --inHand_;
    if (ticket.host) inbox_.push_back({ticket, std::move(answer)});
    arrived_.notify_all();
}

void LaterAnswers::Collect() {
    std::unique_lock lock(mutex_);
    if (waitForWork) arrived_.wait(lock, [&] { return inHand_ == 0; });
    // Work handed over under host 1 that arrives once host 2 runs is dropped here. The frame kept
    // is that of the handover, so the answer can run in this same Update.
    for (Arrived& a : inbox_)
        if (a.ticket.host == hostNumber_) host_->waiting_.push_back({a.ticket.frame, std::move(a.answer)});
    inbox_.clear();
}

ServiceHost::~ServiceHost() {
    if (owner_) owner_->host_ = nullptr;
}

void ServiceHost::Update() {
    if (owner_) owner_->Collect();
    const std::uint64_t now = Time::Frame();
    // Answers posted while answering wait for the next frame.
    std::vector<Waiting> due;
    // Due answers are moved out first, since one that calls Post could grow waiting_ and
    // invalidate an iterator over it.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->frame < now) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (Waiting& w : due) {
        if (!owner_) return;  // the client went away while answering
        w.answer();
    }
    if (owner_ && screen && owner_->onEscape && Engine::HasCurrent() &&
        Engine::Current().input().GetKeyDown("Escape")) {
        owner_->onEscape();
        // The screen took this Escape: the game under it must not go back a step as well.
        Engine::Current().input().ConsumeKey("Escape");
    }
}

}  // namespace fourteen
