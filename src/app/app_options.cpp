/*
 * Turns the command line into the options of one run, or into an exit code with text to print. It
 * declares every option on a CLI11 app, including the rules that keep link options apart. It then
 * parses, turns help, version and parse errors into output, and builds a link from the link flags.
 * It checks that link with linkOptionsProblem before storing it.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <map>
#include <sstream>

#include "cli/bounded_number.h"
#include "platform/program_version.h"

namespace tq370 {
namespace {

// Its keys are exactly the ones the --lang check accepts, so the at() lookup after a successful
// parse always finds the key.
const std::map<std::string, Language> LANGUAGE_OPTIONS = {
    {"en", Language::English},
    {"zh-CN", Language::SimplifiedChinese},
    {"zh-TW", Language::TraditionalChinese},
};

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    CLI::App app{
        "tq370: tunes a TQ-R480 car-audio processor live. Without a link option it uses the "
        "link of its configuration file (USB unless set otherwise)."};
    app.set_version_flag("--version", programVersionText("tq370"));

    ParsedCommandLine parsed;
    AppOptions& o = parsed.options;
    std::string serialPath;
    bool usb = false;
    std::string wifiAddress;
    std::string ownAddress;
    int udpPort = WIFI_DEFAULT_PORT;
    int tcpPort = WIFI_DEFAULT_PORT;
    std::string language;

    const char* linkGroup = "Link (for this run only; the configuration stays as it is)";
    auto* demo = app.add_flag("--demo", o.demo,
                              "run against the built-in simulated processor, no hardware needed")
                     ->group(linkGroup);
    auto* offline = app.add_option("--offline", o.offlinePath,
                                   "edit this preset file without a processor (Ctrl+S saves it)")
                        ->group(linkGroup);
    auto* serial = app.add_option("--serial", serialPath, "use this serial or Bluetooth port")
                       ->group(linkGroup);
    auto* usbFlag = app.add_flag("--usb", usb, "use the USB link")->group(linkGroup);
    auto* wifiOption = app.add_option("--wifi", wifiAddress,
                                      "use the WiFi link; with ADDR that processor, without "
                                      "discovery")
                           ->expected(0, 1)
                           ->group(linkGroup);
    const std::string defaultPort = std::to_string(WIFI_DEFAULT_PORT);
    auto* tcp = app.add_option("--tcp-port", tcpPort,
                               "WiFi: the processor's TCP port (" + defaultPort + ")")
                    ->check(CLI::Range(1, 65535))
                    ->group(linkGroup);
    auto* udp = app.add_option("--udp-port", udpPort,
                               "WiFi: the processor's UDP port (" + defaultPort + ")")
                    ->check(CLI::Range(1, 65535))
                    ->group(linkGroup);
    auto* own = app.add_option("--own-address", ownAddress,
                               "WiFi: this PC's IPv4 address (default: detect)")
                    ->group(linkGroup);
    // Together these exclusions make any two of --demo, --offline, --serial, --usb and --wifi a
    // parse error, so at most one link source reaches the code below.
    demo->excludes(offline, serial, usbFlag, wifiOption);
    offline->excludes(serial, usbFlag, wifiOption);
    serial->excludes(usbFlag, wifiOption);
    usbFlag->excludes(wifiOption);
    // The port and own-address options are refused unless --wifi is also given.
    for (CLI::Option* wifiOnly : {tcp, udp, own}) wifiOnly->needs(wifiOption);

    app.add_option("--lang", language, "language of this run: en, zh-CN or zh-TW")
        ->check(CLI::IsMember({"en", "zh-CN", "zh-TW"}));
    app.add_option("--screenshot", o.screenshotPath,
                   "render the main window to this PNG file once the processor is read, then "
                   "end");
    app.add_option("--timeout", o.timeoutSeconds,
                   "with --screenshot: give up after this many seconds (default 60, at most a "
                   "day)")
        ->check(cli::positiveUpTo(cli::MAX_TIMEOUT_SECONDS));
    // An empty group keeps these options out of the help text while still accepting them.
    app.add_option("--time-scale", o.timeScale)->check(CLI::PositiveNumber)->group("");
    app.add_flag("--answer-messages-at-once", o.answerMessagesAtOnce)->group("");
    app.add_flag("--report-timing", o.reportTiming)->group("");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version requests as exceptions with exit code 0. Those go through
        // app.exit, which writes the text into the two streams and returns their code. Any other
        // exception is a usage error: its message, prefixed with the program name, and EXIT_USAGE.
        const bool error = e.get_exit_code() != 0;
        std::ostringstream out;
        std::ostringstream err;
        parsed.exitCode = error ? EXIT_USAGE : app.exit(e, out, err);
        parsed.output = error ? "tq370: " + std::string(e.what()) + "\n" : out.str() + err.str();
        parsed.outputIsError = error;
        return parsed;
    }

    // This goes by count rather than by wifiAddress, because --wifi may be given without a value,
    // and then the address stays empty.
    const bool wifi = wifiOption->count() > 0;
    if (!language.empty()) o.language = LANGUAGE_OPTIONS.at(language);
    // With none of these options given, o.link stays nullopt and the configured link is used.
    if (!serialPath.empty() || usb || wifi) {
        LinkOptions link;
        // The exclusions above leave at most one of usb, wifi and a serial path set, so the order
        // of this test only picks the kind.
        link.kind = usb ? TransportKind::Usb : wifi ? TransportKind::WiFi : TransportKind::Serial;
        link.serialPath = serialPath;
        link.wifiAddress = wifiAddress;
        link.ownAddress = ownAddress;
        // The Range checks keep both ports in 1..65535, so they fit the 16-bit fields.
        link.udpPort = static_cast<std::uint16_t>(udpPort);
        link.tcpPort = static_cast<std::uint16_t>(tcpPort);
        // A link that passes parsing but is refused here ends the run like a parse error: exit
        // code 2 and the message on standard error.
        if (auto problem = linkOptionsProblem(link)) {
            parsed.exitCode = EXIT_USAGE;
            parsed.output = "tq370: " + *problem + "\n";
            parsed.outputIsError = true;
            return parsed;
        }
        o.link = link;
    }
    return parsed;
}

}  // namespace tq370
