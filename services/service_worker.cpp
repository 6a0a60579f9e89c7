/*
 * Runs queued jobs one by one on a single thread and hands each job's answer to LaterAnswers under
 * the ticket taken when it was queued.
 */
#include "services/service_worker.h"

namespace fourteen {

ServiceWorker::ServiceWorker(LaterAnswers& answers) : answers_(answers), thread_([this] { Loop(); }) {}

ServiceWorker::~ServiceWorker() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ready_.notify_all();
    thread_.join();
}

void ServiceWorker::Run(Work work) {
    // Counted as in hand before the job is queued, so Arrive can never lower the count first.
    const LaterAnswers::Ticket ticket = answers_.Expect();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({ticket, std::move(work)});
    }
    ready_.notify_one();
}

bool ServiceWorker::Ending() const {
    std::lock_guard lock(mutex_);
    return ending_;
}

void ServiceWorker::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return ending_ || !jobs_.empty(); });
            // The queue is empty here only when ending, so jobs still queued are done first.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Answer answer = job.work();
        answers_.Arrive(job.ticket, std::move(answer));
    }
}

}  // namespace fourteen
