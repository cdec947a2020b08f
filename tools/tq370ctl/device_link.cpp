/*
 * Registers the device-link options once on the top-level command line and turns them into a
 * running connection to the processor. DeviceLink gives a LinkEngine a transport factory that
 * picks serial, USB or WiFi from the options. connect then waits in short steps until the engine
 * runs or the deadline passes; that one deadline is fixed at construction and shared by every
 * later wait and job. The host's report callback wakes waitFor and waitThroughReconnects, which
 * also look again every few milliseconds for changes no report announces. An optional thread
 * copies mode names out of the shared name buffer. stop ends that thread before the engine and
 * then clears the transport pointer.
 */
#include "device_link.h"

#include <cmath>
#include <cstdio>

#include "cli/bounded_number.h"
#include "command.h"
#include "platform/hidapi_device.h"
#include "platform/net_address.h"
#include "text/language.h"
#include "transports/serial_transport.h"
#include "transports/transport_choice.h"
#include "transports/wifi_transport.h"

namespace tq370::ctl {
namespace {

// Relaxed loads are enough here because each flag read this way is only a snapshot that the
// surrounding loop reads again on its next step.
constexpr auto RELAXED = std::memory_order_relaxed;
// The pause between two looks of the name watcher at the new-name flag.
constexpr auto POLL_STEP = std::chrono::microseconds(200);
// How often a wait looks again at what no report announces (acknowledgements, text slots).
constexpr auto LOOK_AGAIN = std::chrono::milliseconds(2);

// Failed, and any value the switch does not list, fall through to the generic text after it.
std::string openErrorMeaning(SerialPort::OpenError error) {
    switch (error) {
        case SerialPort::OpenError::NotFound:
            return "no such device";
        case SerialPort::OpenError::NoPermission:
            return "permission denied (is the user in the dialout group?)";
        case SerialPort::OpenError::Busy:
            return "in use by another program";
        case SerialPort::OpenError::NotATerminal:
            return "not a serial port";
        case SerialPort::OpenError::SettingsRefused:
            return "the driver refused the line settings or the speed";
        case SerialPort::OpenError::Failed:
            break;
    }
    return "cannot be opened";
}

// Fractional seconds are kept. For example, 0.5 becomes a point 500 ms after now on the steady
// clock, which does not move when the wall clock is changed.
std::chrono::steady_clock::time_point deadlineAfter(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
}

// The largest factor the --time-scale check accepts.
constexpr double MAX_TIME_SCALE = 100;

// --wifi takes no value (discover) or an address; CLI11 gives both the same empty result,
// so the choice is read from the option's count.
CLI::Option* wifiOption = nullptr;

}  // namespace

// Runs on the raw arguments before CLI11 parses them, because after parsing an empty address looks
// the same as no value. It catches "--wifi=" and also "--wifi" followed by an empty word, as in
// {"tq370ctl", "--wifi", ""}. The k + 1 < argc test keeps the look-ahead inside argv.
std::optional<std::string> emptyWifiAddress(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--wifi=" || (arg == "--wifi" && k + 1 < argc && argv[k + 1][0] == '\0')) {
            return "--wifi: the address is empty; give an IPv4 address, or no value to find "
                   "processors on the local network";
        }
    }
    return std::nullopt;
}

// A bare --wifi leaves wifiAddress empty, so the choice of WiFi is read from the option's count.
// Before addDeviceCommand has run, wifiOption is null and the options pass through unchanged.
DeviceOptions resolvedDeviceOptions(DeviceOptions options) {
    if (wifiOption && wifiOption->count() > 0) options.wifi = true;
    return options;
}

// The options live in one function-local static, so every subcommand binds the same values and the
// returned reference stays valid for the whole run. CLI11 fills the values only during parse. Only
// the first call adds the options; later calls just set up fallthrough for their subcommand.
const DeviceOptions& addDeviceCommand(CLI::App& app, CLI::App& subcommand) {
    static DeviceOptions options;
    CLI::App* top = &app;
    while (top->get_parent()) top = top->get_parent();
    // Finding --serial already present means an earlier command added the whole group, so each
    // option is added only once however many commands call this.
    if (!top->get_option_no_throw("--serial")) {
        const char* group = "Device link (before or after the command)";
        top->add_option("--serial", options.serialPath,
                        "use this serial port only (default: try every serial port)")
            ->group(group);
        top->add_flag("--usb", options.usb, "use the USB link")->group(group);
        // expected(0, 1) lets --wifi stand alone (discovery) or take one address. The pointer is
        // kept so that resolvedDeviceOptions can read the option's count.
        wifiOption = top->add_option("--wifi", options.wifiAddress,
                                     "use the WiFi link; with ADDR that processor, without "
                                     "discovery")
                         ->expected(0, 1)
                         ->group(group);
        // Both port options show the default port in their help text.
        const std::string port = std::to_string(WIFI_DEFAULT_PORT);
        top->add_option("--udp-port", options.udpPort,
                        "WiFi: the processor's UDP port (" + port + ")")
            ->check(CLI::Range(1, 65535))
            ->group(group);
        top->add_option("--tcp-port", options.tcpPort,
                        "WiFi: the processor's TCP port (" + port + ")")
            ->check(CLI::Range(1, 65535))
            ->group(group);
        top->add_option("--own-address", options.ownAddress,
                        "WiFi: this PC's IPv4 address (default: detect)")
            ->group(group);
        top->add_option(
               "--baud", options.baud,
               "line speed in bits per second (default " + std::to_string(DEFAULT_BAUD_RATE) + ")")
            ->check(CLI::PositiveNumber)
            ->group(group);
        top->add_option("--timeout", options.timeoutSeconds,
                        "give up after this many seconds (default 30, at most a day)")
            ->check(cli::positiveUpTo(cli::MAX_TIMEOUT_SECONDS))
            ->group(group);
        top->add_option("--time-scale", options.timeScale,
                        "for tests against tqr480-sim: stretch every protocol wait by this "
                        "factor (default 1)")
            ->check(cli::positiveUpTo(MAX_TIME_SCALE))
            ->group(group);
    }
    // Fallthrough on every level between the subcommand and the root passes options written after
    // the command word up to the root app that owns them.
    for (CLI::App* level = &subcommand; level && level != top; level = level->get_parent()) {
        level->fallthrough();
    }
    return options;
}

// The deadline is counted from construction, so connecting, waiting and running jobs all share the
// one --timeout. It uses the options as given, which match options_ because resolving the options
// only changes the wifi flag.
DeviceLink::DeviceLink(const DeviceOptions& options, DataFolders folders)
    : options_(resolvedDeviceOptions(options)),
      folders_(std::move(folders)),
      deadline_(deadlineAfter(options.timeoutSeconds)),
      link_(std::make_unique<LinkContext>(options.timeScale)) {
    setCurrentLanguage(Language::English);
    // Taking and releasing wakeMutex_ before notifying ensures that a waiter which has tested its
    // condition under that mutex is already waiting when notify_all runs, so the wake-up is not
    // lost.
    host_.setOnReport([this] {
        { std::lock_guard lock(wakeMutex_); }
        wake_.notify_all();
    });
}

// stop ends the watcher thread and the engine while the members they use still exist.
DeviceLink::~DeviceLink() {
    stop();
}

void DeviceLink::collectModeNames() {
    // The jthread hands its stop_token to the loop. Assigning a new jthread first stops and joins
    // any earlier watcher.
    nameWatcher_ = std::jthread([this](std::stop_token stop) { watchModeNames(std::move(stop)); });
}

void DeviceLink::watchModeNames(std::stop_token stop) {
    // The processor's names share one buffer, so each is taken as soon as it has arrived.
    while (!stop.stop_requested()) {
        // exchange reads and clears the flag in one step, so each arrival is handled once, even if
        // the flag is set again while the name is being copied.
        if (link_->newName.exchange(false, std::memory_order_acquire)) {
            const int mode = link_->modeNameMode.load(std::memory_order_relaxed);
            std::u16string name = link_->modeName();
            // A mode outside 1..MODE_COUNT is dropped, so the index into names_ always stays in
            // range.
            if (mode >= 1 && mode <= MODE_COUNT) {
                std::string narrow;
                // Each UTF-16 unit below 0x80 is kept and every other unit becomes '?', and
                // trailing spaces are then trimmed. For example, u"Café  " becomes "Caf?".
                for (char16_t c : name) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
                while (!narrow.empty() && narrow.back() == ' ') narrow.pop_back();
                // names_ is written here and read by modeName on another thread.
                std::lock_guard lock(namesMutex_);
                names_[static_cast<std::size_t>(mode - 1)] = narrow;
            }
        }
        std::this_thread::sleep_for(POLL_STEP);
    }
}

// mode must be 1..MODE_COUNT, because the index is mode - 1 with no check. The result is copied
// out while the lock is held.
std::optional<std::string> DeviceLink::modeName(int mode) const {
    std::lock_guard lock(namesMutex_);
    return names_[static_cast<std::size_t>(mode - 1)];
}

bool DeviceLink::connect() {
    // Bad link options throw before any folder or engine is touched.
    if (auto problem = linkOptionsProblem(linkOptions())) throw UsageError(*problem);
    if (!folders_.ensureDataFolder()) folders_.ensureFallbackFolder();
    // The engine owns the transport it receives; the factory also records a raw pointer to it in
    // transport_.
    EngineSetup setup{folders_, [this](LinkContext& context) {
                          auto made = makeTransport(context);
                          transport_.store(made.get());
                          return made;
                      }};
    engine_ = std::make_unique<LinkEngine>(*link_, host_, setup);
    if (!engine_->startEngine()) return false;

    // The engine says nothing when it reaches its main loop, so the wait looks at its
    // state in short steps; a processor of another model is reported to the host.
    while (!engine_->waitUntilRunning(
        std::min(deadline_, std::chrono::steady_clock::now() + LOOK_AGAIN * 10))) {
        // A processor of another model ends the connect at once instead of running until the
        // timeout.
        if (host_.shown(MessageTopic::WrongModel)) {
            std::fprintf(stderr, "tq370ctl: the processor %s is model %u, not %u\n",
                         linkDescription().c_str(),
                         static_cast<unsigned>(link_->deviceModelId.load(RELAXED)),
                         static_cast<unsigned>(ACCEPTED_MODEL));
            return false;
        }
        if (pastDeadline()) {
            reportTimeout("no processor answered");
            return false;
        }
    }
    return true;
}

// False before connect and after stop (engine_ is null then). It is also false while the engine
// runs but the link is down.
bool DeviceLink::running() const {
    return engine_ && engine_->state() == EngineState::Running && link_->linkUp.load(RELAXED);
}

bool DeviceLink::pastDeadline() const {
    return std::chrono::steady_clock::now() > deadline_;
}

// The tool picks the link from its options, whatever the configuration file says.
LinkOptions DeviceLink::linkOptions() const {
    LinkOptions link;
    // USB wins over WiFi, and WiFi over serial. For example, --usb --wifi gives USB; with neither
    // flag the link is serial.
    link.kind = options_.usb    ? TransportKind::Usb
                : options_.wifi ? TransportKind::WiFi
                                : TransportKind::Serial;
    link.serialPath = options_.serialPath;
    // The ports were range-checked to 1..65535, so they fit in 16 bits. --baud was checked to be
    // positive.
    link.baudRate = static_cast<std::uint32_t>(options_.baud);
    link.wifiAddress = options_.wifiAddress;
    link.ownAddress = options_.ownAddress;
    link.udpPort = static_cast<std::uint16_t>(options_.udpPort);
    link.tcpPort = static_cast<std::uint16_t>(options_.tcpPort);
    return link;
}

// Besides handing the transport to the engine, this keeps the serial and WiFi pointers that
// reportTimeout and portPath consult later.
std::unique_ptr<Transport> DeviceLink::makeTransport(LinkContext& context) {
    MadeTransport made = tq370::makeTransport(context, linkOptions(),
                                              [] { return std::make_unique<HidapiDevice>(); });
    serial_.store(made.serial);
    wifi_.store(made.wifi);
    return std::move(made.transport);
}

std::string DeviceLink::linkDescription() const {
    if (options_.usb) return "on USB";
    if (options_.wifi) {
        return options_.wifiAddress.empty() ? "on WiFi" : "on WiFi at " + options_.wifiAddress;
    }
    return options_.serialPath.empty() ? "on any serial port" : "on " + options_.serialPath;
}

void DeviceLink::reportTimeout(const char* what) {
    // After the general message it adds the hints the transports kept: a WiFi processor already
    // linked to another PC, and the last serial port that failed to open, with its reason.
    std::fprintf(stderr, "tq370ctl: %s %s within %g s\n", what, linkDescription().c_str(),
                 options_.timeoutSeconds);
    if (WifiTransport* wifi = wifi_.load()) {
        if (auto other = wifi->linkedToOtherPc()) {
            std::fprintf(stderr, "tq370ctl: the processor at %s is linked to another PC (%s)\n",
                         ipv4Text(other->processor).c_str(), ipv4Text(other->linkedPc).c_str());
        }
    }
    if (SerialTransport* transport = serial_.load()) {
        if (auto failure = transport->lastOpenFailure()) {
            std::fprintf(stderr, "tq370ctl: %s: %s\n", failure->path.c_str(),
                         openErrorMeaning(failure->error).c_str());
        }
    }
}

// The serial transport's own port comes first, so a search over every port names the port that was
// actually found.
std::string DeviceLink::portPath() const {
    if (SerialTransport* transport = serial_.load()) return transport->portPath();
    if (options_.usb) return "USB";
    return options_.wifiAddress.empty() ? "WiFi" : options_.wifiAddress;
}

// Ends early if the link drops or the deadline passes, printing the reason in either case. done
// runs with wakeMutex_ held, so it must not take that mutex. The 2 ms wait timeout catches
// changes, such as acknowledgements, that no report announces.
bool DeviceLink::waitFor(const std::function<bool()>& done) {
    std::unique_lock lock(wakeMutex_);
    while (!done()) {
        if (!link_->linkUp.load(RELAXED)) {
            std::fprintf(stderr, "tq370ctl: the link to the processor was lost\n");
            return false;
        }
        if (pastDeadline()) {
            std::fprintf(stderr, "tq370ctl: timed out after %g s\n", options_.timeoutSeconds);
            return false;
        }
        wake_.wait_for(lock, LOOK_AGAIN);
    }
    return true;
}

// Unlike waitFor, a lost link does not end this wait. It goes on until the engine is running again
// with the link up and done holds; only the deadline stops it.
bool DeviceLink::waitThroughReconnects(const std::function<bool()>& done) {
    std::unique_lock lock(wakeMutex_);
    while (!(running() && done())) {
        if (pastDeadline()) {
            std::fprintf(stderr, "tq370ctl: timed out after %g s\n", options_.timeoutSeconds);
            return false;
        }
        wake_.wait_for(lock, LOOK_AGAIN);
    }
    return true;
}

// Needs a prior successful connect, because the request is handed *engine_. The ticket waits until
// the shared deadline, and a timeout is printed before nullopt is returned.
std::optional<JobOutcome> DeviceLink::runJob(const std::function<JobTicket(LinkEngine&)>& request) {
    JobTicket ticket = request(*engine_);
    auto outcome = ticket.waitUntil(deadline_);
    if (!outcome) {
        std::fprintf(stderr, "tq370ctl: timed out after %g s\n", options_.timeoutSeconds);
    }
    return outcome;
}

// The watcher stops first because it reads link_. The engine is then stopped and released, and
// transport_ is cleared because the transport it pointed to went away with the engine. A second
// call finds nothing left to stop.
void DeviceLink::stop() {
    if (nameWatcher_.joinable()) {
        nameWatcher_.request_stop();
        nameWatcher_.join();
    }
    if (engine_) {
        engine_->stopEngine();
        engine_.reset();
    }
    transport_.store(nullptr);
}

}  // namespace tq370::ctl
