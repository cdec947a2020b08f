/*
 * Runs the link to the processor on its own jthread. startEngine launches run, which reloads
 * register defaults and clears the text slots, builds a transport through setup_.makeTransport,
 * then repeats connect, identify, connect sequence and main-loop iterations until a stop is
 * requested or a connect fails. stopEngine wakes whatever the thread may be blocked on and waits a
 * bounded time for threadDone_. Each state change goes through setState, which wakes
 * waitUntilRunning. When run ends, every queued job is cancelled as Stopped and reported to the
 * host.
 */
#include "link/link_engine.h"

#include <system_error>

#include "link/engine_jobs.h"
#include "link/engine_main_loop.h"
#include "link/frame.h"
#include "link/processor_identity.h"
#include "link/read_back.h"
#include "text/language.h"
#include "text/program_texts.h"
#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {
namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

constexpr int START_UP_PAUSE_MS = 500;
constexpr int IDENTIFY_READ_PAUSE_MS = 40;
// The attempt at which a processor that never identified itself is reported.
constexpr int IDENTIFY_REPORT_ATTEMPT = 12;
constexpr int WRONG_MODEL_PAUSE_MS = 2000;
constexpr int KEEP_ALIVE_SETTLE_MS = 20;
constexpr int CONNECTED_SETTLE_MS = 1000;

// Zeroes each slot's flags and value and empties its text, so nothing from an earlier run is taken
// for an answer on this one.
void clearTextSlots(LinkContext& link) {
    for (TextSlot& slot : link.textSlots) {
        slot.answered.store(0, RELAXED);
        slot.pending.store(0, RELAXED);
        slot.value.store(0, RELAXED);
        slot.retry.store(0, RELAXED);
        slot.setText({});
    }
}

}  // namespace

LinkEngine::LinkEngine(LinkContext& link, LinkHost& host, EngineSetup setup)
    : link_(link), host_(host), setup_(std::move(setup)) {}

LinkEngine::~LinkEngine() {
    stopEngine();
    // A thread that outlived stopEngine's bound is joined here (jthread's destructor).
}

// threadDone_ false means a thread is starting or running. It is claimed under doneMutex_ before
// the thread exists, so a second concurrent call returns false instead of launching another
// thread.
bool LinkEngine::startEngine() {
    {
        std::lock_guard lock(doneMutex_);
        if (!threadDone_) return false;
        threadDone_ = false;
    }
    // An earlier thread sets threadDone_ as its last step in run, so this join waits at most for
    // that thread to return.
    if (thread_.joinable()) thread_.join();  // a finished earlier run
    try {
        thread_ = std::jthread([this](std::stop_token stop) { run(std::move(stop)); });
    } catch (const std::system_error&) {
        {
            // Restored so that a later startEngine can try again.
            std::lock_guard lock(doneMutex_);
            threadDone_ = true;
        }
        MessageRequest request{std::string(TEXT_THREAD_START_FAILED.text),
                               {},
                               MessageButtons::Ok,
                               languageId(TEXT_THREAD_START_FAILED.language),
                               MessageTopic::ThreadStartFailed};
        // A default stop_token can never be stopped, so this box waits for the user's answer.
        host_.messageBox(request, {});
        return false;
    }
    return true;
}

StopResult LinkEngine::stopEngine() {
    if (!thread_.joinable()) return StopResult::NotRunning;
    // The order matters: linkUp is cleared so the main loop leaves, the stop is requested, and
    // closing the transport and releasing the reply semaphore wake a blocked connect, read or
    // reply wait.
    link_.linkUp.store(false, RELAXED);
    thread_.request_stop();
    {
        std::lock_guard lock(transportMutex_);
        if (transport_) transport_->close();
    }
    link_.replySemaphore.release();
    // On a timeout the thread keeps running. The jthread destructor joins it later.
    if (!joinWithin(STOP_WAIT_MS)) return StopResult::TimedOut;
    thread_.join();
    return StopResult::Stopped;
}

bool LinkEngine::joinWithin(double ms) {
    std::unique_lock lock(doneMutex_);
    // The bound is converted by link_.clock.toReal. The result is true once run has set
    // threadDone_.
    return doneChanged_.wait_for(lock, link_.clock.toReal(ms), [this] { return threadDone_; });
}

bool LinkEngine::isConnected() const {
    std::lock_guard lock(transportMutex_);
    return transport_ && transport_->isConnected();
}

JobTicket LinkEngine::requestSaveToFile(std::string path, bool replaceExisting) {
    return link_.jobs.push(saveToFileRequest(std::move(path), replaceExisting));
}

JobTicket LinkEngine::requestUpload(std::string path, std::vector<int> registers) {
    return link_.jobs.push(uploadRequest(std::move(path), std::move(registers)));
}

JobTicket LinkEngine::requestRecall(int mode) {
    return link_.jobs.push(recallRequest(mode));
}

JobTicket LinkEngine::requestSaveMode(int mode, std::u16string name) {
    return link_.jobs.push(saveModeRequest(mode, std::move(name)));
}

bool LinkEngine::waitUntilRunning(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(stateMutex_);
    return stateChanged_.wait_until(lock, deadline, [this] {
        // Both must hold at the same check. Otherwise the wait returns false at the deadline.
        return state() == EngineState::Running && link_.linkUp.load(RELAXED);
    });
}

void LinkEngine::setPaused(bool paused) {
    bool was = paused_.exchange(paused, RELAXED);
    // Only the change from paused to unpaused clears linkUp. Pausing, or repeating the same value,
    // leaves it alone.
    if (was && !paused) link_.linkUp.store(false, RELAXED);
}

void LinkEngine::setState(EngineState state) {
    {
        std::lock_guard lock(stateMutex_);
        // Storing under stateMutex_ means a waiter cannot check its predicate, miss this change
        // and then sleep through the notify.
        state_.store(state, std::memory_order_release);
    }
    stateChanged_.notify_all();
}

void LinkEngine::linkStatus(LinkStatus status, const std::stop_token& stop) {
    host_.linkStatus(status, stop);
}

void LinkEngine::run(std::stop_token stop) {
    stats_.startedUs.store(steadyMicroseconds(), RELAXED);
    setState(EngineState::Starting);
    startUp(stop);

    // The transport is published under transportMutex_ so that stopEngine can close it. Afterwards
    // this thread uses the raw pointer, which stays valid until the reset below.
    Transport* transport = nullptr;
    // A stop that arrives during startUp's pause skips making a transport, and the loop below then
    // exits at once.
    if (!stop.stop_requested()) {
        std::unique_ptr<Transport> made =
            setup_.makeTransport ? setup_.makeTransport(link_) : nullptr;
        std::lock_guard lock(transportMutex_);
        transport_ = std::move(made);
        transport = transport_.get();
    }
    if (transport) {
        host_.setCaption(std::string(CAPTION_PROGRAM) +
                         std::string(transport->traits().captionSuffix));
    }
    linkStatus(LinkStatus::SearchingAtStart, stop);
    if (transport) {
        EngineSession session(link_, host_, *transport, setup_.folders, stop, stats_);
        runConnections(session);
    } else {
        // Nothing to connect with: wait for the stop.
        while (!stop.stop_requested()) engineSleep(link_.clock, stop, START_UP_PAUSE_MS, stats_);
    }

    {
        // Closed and reset under the lock, so isConnected and stopEngine never reach a destroyed
        // transport.
        std::lock_guard lock(transportMutex_);
        if (transport_) transport_->close();
        transport_.reset();
    }
    link_.linkUp.store(false, RELAXED);
    for (const JobOutcome& outcome : link_.jobs.cancelAll(JobResult::Stopped)) {
        host_.jobFinished(outcome);
    }
    // Stopped is set before threadDone_, so a joinWithin that returns true always finds the state
    // Stopped.
    setState(EngineState::Stopped);
    {
        std::lock_guard lock(doneMutex_);
        threadDone_ = true;
    }
    doneChanged_.notify_all();
}

void LinkEngine::startUp(const std::stop_token& stop) {
    linkStatus(LinkStatus::SearchingAtStart, stop);
    link_.registers.loadDefaults();
    clearTextSlots(link_);
    engineSleep(link_.clock, stop, START_UP_PAUSE_MS, stats_);
}

void LinkEngine::runConnections(EngineSession& session) {
    EngineMainLoop loop(session, paused_);
    while (session.running()) {
        setState(EngineState::Connecting);
        // The receive timestamp is reset so that time since the last receive counts from this
        // connect attempt, not from the previous connection.
        link_.lastRxTick.store(link_.clock.nowMs(), RELAXED);
        std::int64_t connectStart = steadyMicroseconds();
        bool connected = session.transport.connect(host_, session.stop);
        stats_.connectUs.fetch_add(steadyMicroseconds() - connectStart, RELAXED);
        // A failed connect ends run entirely. There is no retry here.
        if (!connected || !session.running()) break;

        setState(EngineState::Identifying);
        Identification identified = identify(session);
        if (!session.running()) break;
        // Reconnect skips the Disconnected state and the Searching status below. LinkLost falls
        // through to them without entering the main loop.
        if (identified == Identification::Reconnect) continue;

        if (identified == Identification::Accepted) {
            setState(EngineState::ConnectSequence);
            connectSequence(session, loop);
            setState(EngineState::Running);
            while (session.running() && session.linkUp() &&
                   link_.missCount.load(RELAXED) < session.timings.missLimit) {
                // A negative value means the first iteration has not been recorded yet. The
                // counters are snapshotted only once, until firstIterationUs is set.
                if (stats_.firstIterationUs.load(RELAXED) < 0) {
                    stats_.sleptAtFirstIterationUs.store(stats_.sleptUs.load(RELAXED), RELAXED);
                    stats_.sleepAskedAtFirstIterationUs.store(stats_.sleepAskedUs.load(RELAXED),
                                                              RELAXED);
                    stats_.replyWaitAtFirstIterationUs.store(stats_.replyWaitUs.load(RELAXED),
                                                             RELAXED);
                    stats_.connectAtFirstIterationUs.store(stats_.connectUs.load(RELAXED), RELAXED);
                    stats_.firstIterationUs.store(session.elapsedUs(), RELAXED);
                }
                loop.iterate();
                stats_.mainLoopIterations.fetch_add(1, RELAXED);
            }
        }

        setState(EngineState::Disconnected);
        session.setLinkUp(false);
        if (session.running()) linkStatus(LinkStatus::Searching, session.stop);
    }
}

// Each attempt sends a hello request and a read of REG_PROBE, then pauses 40 ms. If REG_PROBE
// reads PROBE_VALUE_ANY_MODEL, the loop ends as Accepted whatever the model. Otherwise the checks
// run in this order: stop, the twelfth attempt (a wrong-model message, then a 2 s pause), the
// accepted model, a lost transport or misses within two of the limit (with missLimit 10, at 8
// misses), and a cleared linkUp.
LinkEngine::Identification LinkEngine::identify(EngineSession& session) {
    session.setLinkUp(true);
    // A model reported on an earlier connection must not vouch for this processor.
    link_.deviceModelId.store(0, RELAXED);
    const std::uint8_t zero[] = {0};
    const OutgoingFrame readRegisterZero = readRegisterFrame(REG_PROBE);
    for (int attempt = 1; link_.registers.getRegister(REG_PROBE) != PROBE_VALUE_ANY_MODEL;
         ++attempt) {
        session.request(CMD_HELLO, zero, HELLO_WAIT_MS);
        session.send(readRegisterZero.command, readRegisterZero.payload);
        session.sleep(IDENTIFY_READ_PAUSE_MS);
        if (!session.running()) return Identification::Reconnect;
        if (attempt == IDENTIFY_REPORT_ATTEMPT) {
            session.message(text(TXT_MODEL_WRONG), MessageTopic::WrongModel);
            session.sleep(WRONG_MODEL_PAUSE_MS);
            return Identification::Reconnect;
        }
        if (link_.deviceModelId.load(RELAXED) == ACCEPTED_MODEL) return Identification::Accepted;
        if (!session.transport.isConnected() ||
            link_.missCount.load(RELAXED) >= session.timings.missLimit - 2) {
            return Identification::Reconnect;
        }
        if (!session.linkUp()) return Identification::LinkLost;
    }
    return Identification::Accepted;
}

// The keep-alive goes first with a 20 ms settle. Pending edits are then dropped and reported, the
// registers are read back, and the mode names are fetched. The main loop is reset last, so it
// starts fresh after the 1 s settle.
void LinkEngine::connectSequence(EngineSession& session, EngineMainLoop& loop) {
    session.keepAlive();
    session.sleep(KEEP_ALIVE_SETTLE_MS);
    // Edits made while the link was down are dropped: the read-back shows what the
    // processor holds. The host hears of each.
    session.reportGivenUp(link_.registers.clearLinkFlags());
    readBackWithRefresh(session);
    // Only the low byte of the current-mode register is passed: 0x0203 gives mode 3.
    fetchModeNames(session, link_.registers.getRegister(REG_MODE_CURRENT) & 0xFF);
    session.sleep(CONNECTED_SETTLE_MS);
    loop.reset();
}

}  // namespace tq370
