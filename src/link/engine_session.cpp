/*
 * Holds what the engine thread works with and wraps its basic operations: sleeps, frame sends,
 * requests that wait for a reply, write batches, keep-alives, messages and progress. Sleeps and
 * reply waits add their real durations to the shared EngineStats atomics, so other threads can
 * read where the time went. Write results are settled against the register table, and writes that
 * were given up are reported to the host.
 */
#include "link/engine_session.h"

#include <chrono>
#include "base/stoppable_sleep.h"
#include "link/frame.h"
#include "link/frame_sender.h"
#include "text/language.h"

namespace tq370 {
std::int64_t steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// sleepAskedUs records the requested time after clock.toReal scales it, and sleptUs records what
// actually passed. The difference shows oversleeping or an early wake on stop.
void engineSleep(const Clock& clock, const std::stop_token& stop, double ms, EngineStats& stats) {
    std::int64_t before = steadyMicroseconds();
    stats.sleepAskedUs.fetch_add(
        std::chrono::duration_cast<std::chrono::microseconds>(clock.toReal(ms)).count(),
        std::memory_order_relaxed);
    sleepUnlessStopped(clock, stop, ms);
    stats.sleptUs.fetch_add(steadyMicroseconds() - before, std::memory_order_relaxed);
}

// timings is a by-value const copy taken from the transport's traits, so it stays fixed for the
// whole session.
EngineSession::EngineSession(LinkContext& link, LinkHost& host, Transport& transport,
                             const DataFolders& folders, std::stop_token stop, EngineStats& stats)
    : link(link),
      host(host),
      transport(transport),
      folders(folders),
      timings(transport.traits().timings),
      stop(std::move(stop)),
      stats(stats) {}

std::int64_t EngineSession::elapsedUs() const {
    return steadyMicroseconds() - stats.startedUs.load(std::memory_order_relaxed);
}

void EngineSession::sleep(double ms) {
    engineSleep(link.clock, stop, ms, stats);
}

void EngineSession::send(std::uint8_t command, std::span<const std::uint8_t> payload) {
    sendFrame(link, transport, command, payload);
}

ReplyWait EngineSession::request(std::uint8_t command, std::span<const std::uint8_t> payload,
                                 double waitMs) {
    std::int64_t before = steadyMicroseconds();
    // The measured time covers the send as well as the bounded wait for the reply.
    ReplyWait result = sendAndAwait(link, transport, command, payload, waitMs);
    stats.replyWaitUs.fetch_add(steadyMicroseconds() - before, std::memory_order_relaxed);
    return result;
}

void EngineSession::dropLinkIfDead(ReplyWait wait) {
    // Only a TimedOut wait on a transport that is no longer connected takes the link down; any
    // other result, or a timeout on a live transport, leaves it up.
    if (wait != ReplyWait::TimedOut || transport.isConnected()) return;
    hideProgress();
    setLinkUp(false);
}

ReplyWait EngineSession::sendWriteBatch(const WriteBatch& batch, double waitMs) {
    ReplyWait wait = ReplyWait::NotWaited;
    // When no frame can be built from the batch, nothing is sent and the result is NotWaited.
    // Settling still runs, so writes that have run out of retries are reported either way.
    if (auto frame = writeBatchFrame(batch)) wait = request(frame->command, frame->payload, waitMs);
    link.registers.settleLastSends(batch,
                                   [this](const WriteEntry& write) { reportGivenUp(write); });
    return wait;
}

void EngineSession::reportGivenUp(const WriteEntry& write) {
    // Writes to REG_HOST_LINK are the engine's own keep-alives and are not reported to the host.
    if (write.reg != REG_HOST_LINK) host.writeGivenUp(write.reg, write.value);
}

void EngineSession::reportGivenUp(const std::vector<WriteEntry>& writes) {
    for (const WriteEntry& write : writes) reportGivenUp(write);
}

void EngineSession::keepAlive() {
    // Advances the retry state of the host-link register; the frame built below is sent without
    // waiting and does not pass through settleLastSends.
    link.registers.applyWriteRetryStep(REG_HOST_LINK);
    WriteBatch hostLinkIsOne;
    hostLinkIsOne.send = true;
    hostLinkIsOne.entries[0] = {static_cast<std::uint16_t>(REG_HOST_LINK), HOST_LINK_ALIVE};
    hostLinkIsOne.count = 1;
    if (auto frame = writeBatchFrame(hostLinkIsOne)) send(frame->command, frame->payload);
}

MessageAnswer EngineSession::message(std::string_view text, MessageTopic topic,
                                     std::string_view caption) {
    // Always uses a single Ok button and the current language's id.
    return message({std::string(text), std::string(caption), MessageButtons::Ok,
                    languageId(currentLanguage()), topic});
}

MessageAnswer EngineSession::message(const MessageRequest& request) {
    return host.messageBox(request, stop);
}

void EngineSession::showProgress(ProgressTask task, int range) {
    if (running()) host.showProgress(task, range);
}

void EngineSession::forwardIfUpdated(int reg) {
    if (link.registers.takeDeviceUpdated(reg)) host.registerChanged(reg);
}

}  // namespace tq370
