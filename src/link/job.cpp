/*
 * Passes job requests between requesting threads and the engine, and lets requesters wait for the
 * outcomes. A JobTicket holds a shared_ptr State, so every copy sees the same outcome. The first
 * complete() sets it and wakes all waiters. JobQueue keeps requests in a mutex-guarded deque.
 * take() returns the oldest request of a kind, which keeps requests of one kind in order.
 * cancelAll completes every waiting ticket at once.
 */
#include "link/job.h"

#include <algorithm>

namespace tq370 {

JobTicket::JobTicket() : state_(std::make_shared<State>()) {}

std::optional<JobOutcome> JobTicket::waitFor(std::chrono::milliseconds timeout) const {
    return waitUntil(std::chrono::steady_clock::now() + timeout);
}

std::optional<JobOutcome> JobTicket::waitUntil(
    std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(state_->mutex);
    // If the deadline passes first, this returns whatever outcome is stored, which is nullopt when
    // the job has not finished.
    state_->changed.wait_until(lock, deadline, [this] { return state_->outcome.has_value(); });
    return state_->outcome;
}

std::optional<JobOutcome> JobTicket::outcome() const {
    std::lock_guard lock(state_->mutex);
    return state_->outcome;
}

void JobTicket::complete(const JobOutcome& outcome) const {
    {
        std::lock_guard lock(state_->mutex);
        // Only the first outcome is kept, so cancelAll and a finishing job cannot overwrite each
        // other.
        if (state_->outcome) return;
        state_->outcome = outcome;
    }
    // Waiters are woken after the mutex is released, so they can take it at once.
    state_->changed.notify_all();
}

JobRequest saveToFileRequest(std::string path, bool replaceExisting) {
    JobRequest request;
    request.job = JobKind::SaveToFile;
    request.path = std::move(path);
    request.replaceExisting = replaceExisting;
    return request;
}

JobRequest uploadRequest(std::string path, std::vector<int> registers) {
    JobRequest request;
    request.job = JobKind::Upload;
    request.path = std::move(path);
    request.registers = std::move(registers);
    return request;
}

JobRequest recallRequest(int mode) {
    JobRequest request;
    request.job = JobKind::RecallMode;
    request.mode = mode;
    return request;
}

JobRequest saveModeRequest(int mode, std::u16string name) {
    JobRequest request;
    request.job = JobKind::SaveMode;
    request.mode = mode;
    request.name = std::move(name);
    return request;
}

JobTicket JobQueue::push(JobRequest request) {
    // The ticket is copied before the request is moved into the deque, and the copy shares the
    // request's State.
    JobTicket ticket = request.ticket;
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    return ticket;
}

std::optional<JobTicket> JobQueue::pushUnlessWaiting(JobRequest request) {
    JobTicket ticket = request.ticket;
    std::lock_guard lock(mutex_);
    const JobKind kind = request.job;
    // Only the job kind is compared; a waiting request of the same kind with other inputs also
    // blocks this push.
    if (std::any_of(requests_.begin(), requests_.end(),
                    [kind](const JobRequest& r) { return r.job == kind; })) {
        return std::nullopt;
    }
    requests_.push_back(std::move(request));
    return ticket;
}

bool JobQueue::waiting(JobKind kind) const {
    std::lock_guard lock(mutex_);
    return std::any_of(requests_.begin(), requests_.end(),
                       [kind](const JobRequest& r) { return r.job == kind; });
}

std::optional<JobRequest> JobQueue::take(JobKind kind) {
    std::lock_guard lock(mutex_);
    // find_if returns the earliest match, so requests of one kind come out in push order.
    auto found = std::find_if(requests_.begin(), requests_.end(),
                              [kind](const JobRequest& r) { return r.job == kind; });
    if (found == requests_.end()) return std::nullopt;
    JobRequest request = std::move(*found);
    requests_.erase(found);
    return request;
}

std::vector<JobOutcome> JobQueue::cancelAll(JobResult result) {
    std::deque<JobRequest> cancelled;
    std::vector<JobOutcome> outcomes;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue in one step under the lock; a request pushed after this point
        // is not cancelled.
        cancelled.swap(requests_);
    }
    for (const JobRequest& request : cancelled) {
        JobOutcome outcome;
        outcome.job = request.job;
        outcome.result = result;
        outcome.path = request.path;
        outcome.mode = request.mode;
        // Tickets are completed outside the queue lock, and each outcome carries only the kind,
        // result, path and mode.
        request.ticket.complete(outcome);
        outcomes.push_back(outcome);
    }
    return outcomes;
}

}  // namespace tq370
