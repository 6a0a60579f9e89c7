#pragma once
// The engine side of a service client: answers that wait for a later frame, and the client's own
// screens. A client posts its answers to a LaterAnswers; a kept object in the current world carries
// the ServiceHost that delivers them, on the main thread, from the frame after they were posted.
// When the world ends, its host ends with it and the answers still waiting are dropped.
//
// Work done on another thread reports through Expect() (on the main thread, when the work is handed
// over) and Arrive() (from any thread, when it is done). With waitForWork, a frame's host waits for
// every piece of work handed over before it, so a run under a fixed frame step gets its answers in
// the same frames whatever the machine's speed; otherwise the answer comes in the first frame after
// the work is done.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/object.h"

namespace fourteen {

class ServiceHost;

class LaterAnswers {
  public:
    LaterAnswers() = default;
    ~LaterAnswers();
    LaterAnswers(const LaterAnswers&) = delete;
    LaterAnswers& operator=(const LaterAnswers&) = delete;

    // Delivered in a later frame; dropped, with a warning, when no world runs.
    void Post(std::function<void()> answer);
    // The host in the current world, made (as a kept object named `hostName`) when missing; null
    // when no world runs.
    ServiceHost* Host();
    // The host, if one is running; never makes one.
    ServiceHost* CurrentHost() const { return host_; }
    // Answers still waiting, with the work still in hand.
    int Waiting() const;

    // Which world and frame a piece of work was handed over in.
    struct Ticket {
        std::uint64_t host = 0;  // 0: no world ran, so no answer can be delivered
        std::uint64_t frame = 0;
    };
    // Work handed to another thread now (main thread); its answer will Arrive with this ticket.
    Ticket Expect();
    // From any thread: the answer of the work with this ticket. It is dropped when its world ended.
    void Arrive(Ticket ticket, std::function<void()> answer);
    bool waitForWork = true;
    // Called by the host when Escape goes down while one of the client's screens is shown.
    std::function<void()> onEscape;
    const char* hostName = "OnlineService";

  private:
    friend class ServiceHost;
    struct Arrived {
        Ticket ticket;
        std::function<void()> answer;
    };
    // Moves arrived answers to the host's queue, first waiting for the work in hand if asked to.
    void Collect();
    ServiceHost* host_ = nullptr;
    std::uint64_t hostNumber_ = 0;  // counts the hosts made, so answers know their world
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    int inHand_ = 0;
    std::vector<Arrived> inbox_;
};

class ServiceHost : public Component {
  public:
    ~ServiceHost() override;
    void Update() override;
    // The client's open screen (a root canvas), if any.
    Obj screen;

  private:
    friend class LaterAnswers;
    struct Waiting {
        std::uint64_t frame;  // when it was posted
        std::function<void()> answer;
    };
    LaterAnswers* owner_ = nullptr;
    std::vector<Waiting> waiting_;
};

}  // namespace fourteen
