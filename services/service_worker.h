#pragma once
// One thread that does a service client's blocking work (database transactions, network requests)
// in the order it was handed over, so the frame never waits for a disk or a server. Each piece of
// work returns the answer to run on the main thread; LaterAnswers delivers it in a later frame.
//
//   worker.Run([=] { auto found = store.Read(...); return [=] { done(found); }; });
//
// The work must touch nothing the main thread uses; the answer may. Work still queued when the
// worker ends is done before its thread stops (an upload at exit reaches its store); only the
// answers are dropped then.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "services/service_host.h"

namespace fourteen {

class ServiceWorker {
  public:
    using Answer = std::function<void()>;
    using Work = std::function<Answer()>;

    explicit ServiceWorker(LaterAnswers& answers);
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Main thread only.
    void Run(Work work);
    // True on the worker's own thread once its end has begun: long waits (retries) should stop.
    bool Ending() const;

  private:
    struct Job {
        LaterAnswers::Ticket ticket;
        Work work;
    };
    void Loop();

    LaterAnswers& answers_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    bool ending_ = false;
    std::thread thread_;  // last: started once the fields above exist
};

}  // namespace fourteen
