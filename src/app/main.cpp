// tq370: the tuning program for the TQ-R480 processor.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/program_link.h"
#include "app/read_back_watch.h"
#include "app/single_instance.h"
#include "app/thread_cpu_time.h"
#include "link/configured_link.h"
#include "link/processor_identity.h"
#include "platform/hidapi_device.h"
#include "platform/system_locale.h"
#include "storage/config_file.h"
#include "text/format_text.h"
#include "text/startup_language.h"
#include "text/string_table.h"
#include "text/text_ids.h"
#include "text/workflow_texts.h"
#include "tuning/offline_file.h"

namespace {

using namespace tq370;
using Steady = std::chrono::steady_clock;

// A screenshot run exits with 1 when it gets no link or cannot write its picture. Any run exits
// with 3 when the offline file cannot be opened. parseCommandLine supplies its own codes.
constexpr int EXIT_NO_LINK = 1;
constexpr int EXIT_FILE = 3;

// A language given in the options wins. Otherwise the config file's saved value and the system
// locale go to chooseStartupLanguage.
Language startupLanguage(const AppOptions& options, const DataFolders& folders) {
    if (options.language) return *options.language;
    const ConfigFile config(folders, DataFolders::runningProgramName());
    return chooseStartupLanguage(config.readIniInt(CONFIG_FILE_LANGUAGE, KEY_LANGUAGE),
                                 systemLocaleId());
}

// Either an X11 or a Wayland display counts. The answer decides whether the offscreen platform is
// set and whether error boxes are shown.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Returns the text after "VmRSS:" with its leading spaces and unit, for example "   52340 kB". The
// fallback also starts with a space because the format prints it right after "resident".
std::string residentMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return line.substr(6);
    }
    return " unknown";
}

double msBetween(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The figures the measurement script collects, once the first read-back is on screen.
void reportTiming(const MainWindow& window, Steady::time_point started) {
    const ShowTimings& shown = window.showTimings();
    const auto realNow = std::chrono::system_clock::now();
    // Maps the steady first-paint time onto the wall clock: a paint 250 ms ago becomes the wall
    // time now minus 250 ms.
    const auto firstPaintReal = realNow - (Steady::now() - window.firstPaint());
    std::fprintf(stderr,
                 "timing first-paint-unix-ns %lld\n"
                 "timing main-to-first-paint-ms %.1f\n"
                 "timing registers-shown %d ui-ms %.2f longest-batch-ms %.2f\n"
                 "timing connected-after-ms %.0f resident%s\n"
                 "timing read-back-cpu-ms %.1f longest-repaint-ms %.1f\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            firstPaintReal.time_since_epoch())
                                            .count()),
                 msBetween(started, window.firstPaint()), shown.registersShown,
                 std::chrono::duration<double, std::milli>(shown.total).count(),
                 std::chrono::duration<double, std::milli>(shown.longestBatch).count(),
                 msBetween(started, Steady::now()), residentMemory().c_str(),
                 threadCpuTimeMs() - shown.threadCpuAtFirstReportMs,
                 std::chrono::duration<double, std::milli>(shown.longestRepaint).count());
}

// The offline file, or why it cannot be edited (the reason told already).
std::optional<tuning::OfflineFile> openOffline(const std::string& path, MessageBoxes& boxes) {
    tuning::OfflineFile file;
    QString problem;
    // Opened returns the file. Unreadable and WrongModel fall through to report the problem.
    switch (file.open(path)) {
        case tuning::OfflineOpen::Opened:
            return file;
        case tuning::OfflineOpen::Unreadable: {
            // An I/O error's own message is preferred. Without one, the preset result code is
            // turned into its meaning.
            const std::string reason = file.readError()
                                           ? file.readError().message()
                                           : std::string(presetResultMeaning(file.readResult()));
            problem = QString::fromStdString(
                formatText(TEXT_FILE_UNREADABLE.inCurrentLanguage(), path.c_str(), reason.c_str()));
            break;
        }
        case tuning::OfflineOpen::WrongModel:
            problem = QString::fromStdString(
                formatText(TEXT_FILE_WRONG_MODEL.inCurrentLanguage(), path.c_str(),
                           static_cast<int>(file.model()), static_cast<int>(ACCEPTED_MODEL)));
            break;
    }
    // The problem always goes to stderr. A box is shown only when a display exists, so a headless
    // run gets the text on stderr alone.
    std::fprintf(stderr, "tq370: %s\n", problem.toUtf8().constData());
    if (hasDisplay()) boxes.ask(problem);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const Steady::time_point started = Steady::now();
    // A set exit code ends the program before Qt starts, with the parser's text written to stderr
    // or stdout as it directs.
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (parsed.exitCode) {
        std::fputs(parsed.output.c_str(), parsed.outputIsError ? stderr : stdout);
        return *parsed.exitCode;
    }
    const AppOptions& options = parsed.options;
    const bool screenshot = !options.screenshotPath.empty();
    // A picture needs no screen.
    if (screenshot && !hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // Qt sees only the program name, so the options parsed above are not read again as Qt
    // arguments. QApplication keeps argc by reference, so it is a variable that outlives app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const DataFolders folders = DataFolders::forRunningProgram();
    // The language is set before any box or window is built, so all of their texts use it.
    setCurrentLanguage(startupLanguage(options, folders));

    // These boxes have no parent window and serve the messages shown before the main window
    // exists.
    MessageBoxes plainBoxes(nullptr);
    plainBoxes.setAnswerAtOnce(options.answerMessagesAtOnce);
    // A screenshot run ends by itself and leaves a running program alone.
    SingleInstance instance;
    if (!screenshot && instance.claim() == SingleInstance::Claim::AlreadyRuns) {
        plainBoxes.ask(QString::fromUtf8(text(TXT_ALREADY_RUNNING)));
        return 0;
    }

    std::optional<tuning::OfflineFile> offline;
    if (!options.offlinePath.empty()) {
        offline = openOffline(options.offlinePath, plainBoxes);
        if (!offline) return EXIT_FILE;
    }

    ProgramLinkSetup setup;
    setup.link = options.link;
    // Only a serial link takes its baud rate from the configuration file; other transports keep
    // what the options gave.
    if (setup.link && setup.link->kind == TransportKind::Serial) {
        setup.link->baudRate = static_cast<std::uint32_t>(
            configuredLink(folders, DataFolders::runningProgramName()).baudRate);
    }
    setup.demo = options.demo;
    // values() is read here, before the file itself is moved into the window's workflow below.
    if (offline) setup.offlineValues = offline->values();
    setup.timeScale = options.timeScale;
    setup.folders = folders;
    setup.makeHidDevice = [] { return std::make_unique<HidapiDevice>(); };
    ProgramLink link(std::move(setup));

    MainWindow window(link);
    window.messageBoxes().setAnswerAtOnce(options.answerMessagesAtOnce);
    if (offline) window.workflow().openOffline(std::move(*offline));
    // The raise callback restores a minimized window first, then raises and activates it.
    instance.onRaiseRequest([&window] {
        if (window.isMinimized()) window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    window.setFocus();
    // start reports whether the link started. Only a screenshot run acts on a failure, and only
    // after its watch has been built.
    const bool linkStarted = window.start();

    std::unique_ptr<ReadBackWatch> watch;
    if (screenshot) {
        const QString path = QString::fromStdString(options.screenshotPath);
        // The timeout is timeoutSeconds in milliseconds, so 2.5 s becomes 2500 ms. The first
        // callback saves the picture once the read-back is shown; the second reports that the link
        // did not come up in time.
        watch = std::make_unique<ReadBackWatch>(
            window, link,
            std::chrono::milliseconds(static_cast<long long>(options.timeoutSeconds * 1000)),
            [&window, path, &options, started] {
                if (options.reportTiming) reportTiming(window, started);
                // A failed save also ends with exit code 1. On success the path goes to stdout and
                // the exit code is 0.
                if (!window.grab().save(path, "PNG")) {
                    std::fprintf(stderr, "tq370: cannot write %s\n", path.toUtf8().constData());
                    window.shutDown(EXIT_NO_LINK);
                    return;
                }
                std::printf("%s\n", path.toUtf8().constData());
                window.shutDown(0);
            },
            [&window, &options] {
                std::fprintf(stderr,
                             "tq370: the link to the processor did not come up within %g s\n",
                             options.timeoutSeconds);
                window.shutDown(EXIT_NO_LINK);
            });
    } else if (options.reportTiming) {
        // Timing alone uses a one-hour watch whose timeout does nothing, so the program keeps
        // running after the figures are printed.
        watch = std::make_unique<ReadBackWatch>(
            window, link, std::chrono::hours(1),
            [&window, started] { reportTiming(window, started); }, [] {});
    }
    // A screenshot run whose link did not start ends with exit code 1 without entering the event
    // loop. Any other run enters the event loop whether or not the link started.
    if (!linkStarted && screenshot) return EXIT_NO_LINK;
    return app.exec();
}
