/*
 * Owns the link context, the sync engine and, for demonstration or offline runs, a simulated
 * processor served on a pseudo-terminal. start chooses the link and creates the engine with a
 * transport factory. In that factory, makeTransport records the transport's kind, speed and WiFi
 * pointer in atomics, which the user interface reads through the query methods. stop stops the
 * engine before the WiFi pointer is cleared and the pseudo-terminal is closed.
 */
#include "app/program_link.h"

#include "link/configured_link.h"
#include "sim/processor_simulator.h"
#include "sim/pty_simulator_server.h"
#include "transports/wifi_transport.h"

namespace tq370 {

ProgramLink::ProgramLink(ProgramLinkSetup setup)
    : setup_(std::move(setup)), context_(std::make_unique<LinkContext>(setup_.timeScale)) {
    context_->registers.loadDefaults();
}

ProgramLink::~ProgramLink() {
    stop();
}

bool ProgramLink::start(LinkHost& host, std::string& problem) {
    std::optional<LinkOptions> options = setup_.link;
    // An offline run uses the simulator too, started from the file's register values, and is
    // reached over its serial port exactly as a demonstration is.
    if (setup_.demo || offline()) {
        simulator_ = std::make_unique<ProcessorSimulator>(
            SimulatorOptions{SIMULATED_MODEL, setup_.timeScale});
        if (offline()) simulator_->loadRegisters(setup_.offlineValues);
        simulator_->setFaults(setup_.demoFaults);
        server_ = std::make_unique<PtySimulatorServer>(*simulator_, setup_.timeScale);
        if (!server_->open()) {
            problem = "the system has no pseudo-terminal for the simulated processor";
            return false;
        }
        LinkOptions demoLink;
        demoLink.kind = TransportKind::Serial;
        demoLink.serialPath = server_->portPath();
        options = demoLink;
    }
    // If the data folder cannot be made, the fallback folder is tried; neither result stops the
    // start.
    if (!setup_.folders.ensureDataFolder()) setup_.folders.ensureFallbackFolder();
    // options is captured by value. When it is empty, the configuration is read each time the
    // engine asks for a transport, not here.
    EngineSetup engineSetup{setup_.folders, [this, options](LinkContext& context) {
                                const LinkOptions chosen =
                                    options
                                        ? *options
                                        : linkOptionsFor(configuredLink(
                                              setup_.folders, DataFolders::runningProgramName()));
                                return makeTransport(context, chosen);
                            }};
    engine_ = std::make_unique<LinkEngine>(*context_, host, engineSetup);
    return engine_->startEngine();
}

std::unique_ptr<Transport> ProgramLink::makeTransport(LinkContext& context,
                                                      const LinkOptions& options) {
    MadeTransport made = tq370::makeTransport(context, options, setup_.makeHidDevice);
    wifi_.store(made.wifi);
    kind_.store(static_cast<int>(options.kind));
    baudRate_.store(options.baudRate);
    return std::move(made.transport);
}

StopResult ProgramLink::stop() {
    // The engine stops before its transport's WiFi object is forgotten and the simulator's
    // terminal closes.
    StopResult result = engine_ ? engine_->stopEngine() : StopResult::NotRunning;
    wifi_.store(nullptr);
    if (server_) server_->close();
    return result;
}

void ProgramLink::setPaused(bool paused) {
    if (engine_) engine_->setPaused(paused);
}

bool ProgramLink::paused() const {
    return engine_ && engine_->paused();
}

bool ProgramLink::running() const {
    return engine_ && engine_->state() == EngineState::Running &&
           context_->linkUp.load(std::memory_order_relaxed);
}

std::optional<TransportKind> ProgramLink::transportKind() const {
    const int kind = kind_.load();
    // kind_ keeps its initial 0 until makeTransport has run.
    if (kind == 0) return std::nullopt;
    return static_cast<TransportKind>(kind);
}

int ProgramLink::baudRate() const {
    const auto kind = transportKind();
    if (kind == TransportKind::Serial || kind == TransportKind::Bluetooth) {
        return static_cast<int>(baudRate_.load());
    }
    // For a non-serial link, or before any transport exists, the configuration is read again on
    // each call.
    return configuredLink(setup_.folders, DataFolders::runningProgramName()).baudRate;
}

std::vector<std::uint32_t> ProgramLink::discoveredProcessors() const {
    // The pointer is loaded once, so the check and the call use the same transport.
    WifiTransport* wifi = wifi_.load();
    return wifi ? wifi->discoveredProcessors() : std::vector<std::uint32_t>{};
}

void ProgramLink::chooseProcessor(std::uint32_t address) {
    if (WifiTransport* wifi = wifi_.load()) wifi->chooseProcessor(address);
}

}  // namespace tq370
