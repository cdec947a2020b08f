/*
 * Tests OnlineUpdate against a FakeUpdateServer on the loopback address: a query and answer
 * exchange, then, when a newer version is offered for another machine and the host agrees, a
 * download on the same port number that writes the program file and a replacement script into the
 * program folder. Time runs on a scaled Clock shared by the update and the server, so protocol
 * waits of seconds take real milliseconds. RunningUpdate drives the endless loop on its own thread
 * and hands back its CheckReport, while single checks call checkOnce directly. Each case builds
 * its own server and temporary folder and points the settings at both.
 */
#include "update/online_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>
#include <thread>

#include "fake_update_server.h"
#include "recording_update_host.h"
#include "support/temp_folder.h"
#include "update/update_messages.h"
#include "update/update_texts.h"

namespace tq370 {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::FakeDownload;
namespace fs = std::filesystem;

// Settings always send OURS; an answer naming OURS ends checking, while answers naming OTHER are
// the ones that can lead to a download.
const MachineIdentifier OURS{1, 2, 3, 4, 5, 6, 7, 8};
const MachineIdentifier OTHER{9, 9, 9, 9, 9, 9, 9, 9};
// Sent in every query and expected in the text of an installed copy's announcement.
constexpr std::uint32_t VERSION = 0x00010002;

// Encodes one answer with buildUpdateAnswer; the token, empty by default, is expected back in the
// download request.
Bytes answer(bool newer, const MachineIdentifier& id, Bytes token = {}) {
    return buildUpdateAnswer({newer, id, std::move(token)});
}

// Joins byte runs so one queued reply can hold junk before an answer, or two answers in a row.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Content the update accepts as a program, unlike patternBytes, which it throws away.
Bytes fileBytes(std::size_t size) {
    return test::programBytes(size);
}

// A header announcing exactly the file's size, followed by the file.
FakeDownload goodDownload(const Bytes& file) {
    return {test::headerBlock(file.size()), file};
}

// The update loop on its own thread, as the program runs it.
class RunningUpdate {
public:
    // update_ is built before thread_ starts, since the thread calls run on it at once and sets
    // result_; thread_ is declared last, so on destruction the jthread asks for a stop and joins
    // before update_ and the promise go away.
    RunningUpdate(UpdateSettings settings, UpdateHost& host, const Clock& clock)
        : update_(std::move(settings), host, clock),
          thread_([this](std::stop_token stop) { result_.set_value(update_.run(stop)); }) {}

    // The loop's end; nullopt while it still runs after realTimeout.
    std::optional<CheckReport> finish(std::chrono::milliseconds realTimeout) {
        // Waits in real time, not protocol time.
        if (future_.wait_for(realTimeout) != std::future_status::ready) return std::nullopt;
        // get consumes the future, so a report can be taken only once.
        return future_.get();
    }
    // The stop token handed to run sees this request, and run then returns its report.
    void stop() { thread_.request_stop(); }

private:
    OnlineUpdate update_;
    std::promise<CheckReport> result_;
    std::future<CheckReport> future_ = result_.get_future();
    std::jthread thread_;
};

// Every test runs at a hundredth of real time: ten protocol seconds are 100 ms.
class OnlineUpdateTest : public ::testing::Test {
protected:
    UpdateSettings settings() const {
        UpdateSettings s;
        // Host, UDP port and TCP port: the fake server serves both protocols on one port number.
        s.server = {"127.0.0.1", server.port(), server.port()};
        s.programFolder = folder.dir();
        s.programFileName = "tq370";
        s.programVersion = VERSION;
        s.machineId = OURS;
        // The language is read through a callback, so a test can swap it.
        s.language = [] { return Language::English; };
        return s;
    }
    fs::path downloadPath() const { return folder.dir() / "ServerUpDataxsxsxs.exe"; }

    // Declared before server, which is built from it, so both stamp times on the same scaled
    // clock.
    Clock clock{0.01};
    test::FakeUpdateServer server{clock};
    test::TempFolder folder;
};

// Timing is checked on a slower clock than the other tests (ten protocol seconds are
// 300 ms), so that a busy machine's delays stay well inside the bounds. The server
// stamps a query when it reads it, a few real milliseconds late, hence the margins.
TEST_F(OnlineUpdateTest, FirstQueryAfterTenSecondsThenAgainAfterEachCheck) {
    struct Case {
        const char* name;
        Bytes datagram;  // empty: no answer
        // Bounds on the gap between the first and second query, in protocol ms.
        std::int64_t minGapMs;
        std::int64_t maxGapMs;
    } cases[] = {
        // Ten seconds of waiting for an answer, then the ten between checks.
        {"no answer", {}, 19'500, 24'000},
        // An ignored answer is taken at once: only the wait between checks remains.
        {"answer without newer version", answer(false, OTHER), 9'500, 14'000},
    };
    for (const auto& c : cases) {
        // Each case gets its own slower clock and server, so its times start fresh.
        Clock slow(0.03);
        test::FakeUpdateServer srv(slow);
        if (!c.datagram.empty()) srv.queueAnswer(c.datagram);
        auto s = settings();
        s.server.udpPort = s.server.tcpPort = srv.port();
        // A host that agrees to any question; none is expected here.
        test::RecordingUpdateHost host(true);
        const std::int64_t startMs = slow.nowMs();
        RunningUpdate update(s, host, slow);
        // Two queries are enough to measure the first delay and one gap.
        ASSERT_TRUE(srv.waitForQueries(2, 5s)) << c.name;
        update.stop();
        ASSERT_EQ(update.finish(2s)->result, CheckResult::Stopped) << c.name;

        auto queries = srv.queries();
        EXPECT_EQ(queries[0].bytes, buildUpdateQuery(VERSION, OURS)) << c.name;
        // The first query must come ten protocol seconds after the start, with four seconds of
        // slack.
        EXPECT_GE(queries[0].atMs - startMs, 10'000) << c.name;
        EXPECT_LT(queries[0].atMs - startMs, 14'000) << c.name;
        EXPECT_GE(queries[1].atMs - queries[0].atMs, c.minGapMs) << c.name;
        EXPECT_LT(queries[1].atMs - queries[0].atMs, c.maxGapMs) << c.name;
        EXPECT_TRUE(host.questions().empty()) << c.name;
        // Neither case offers a newer version, so no download connection is opened.
        EXPECT_EQ(srv.connections(), 0) << c.name;
    }
}

TEST_F(OnlineUpdateTest, OwnIdentifierEndsCheckingWhateverItSays) {
    struct Case {
        const char* name;
        Bytes datagram;
    } cases[] = {
        {"newer", answer(true, OURS)},
        {"not newer", answer(false, OURS)},
        {"garbage first", concat({{0x4B, 0x6F, 0x00, 0x16, 0x4B}, answer(true, OURS)})},
        {"after an ignored answer", concat({answer(false, OTHER), answer(true, OURS)})},
    };
    for (const auto& c : cases) {
        test::FakeUpdateServer own(clock);
        own.queueAnswer(c.datagram);
        auto s = settings();
        s.server.udpPort = s.server.tcpPort = own.port();
        test::RecordingUpdateHost host(true);
        RunningUpdate update(s, host, clock);
        auto report = update.finish(5s);
        ASSERT_TRUE(report) << c.name;
        EXPECT_EQ(report->result, CheckResult::ChecksEnded) << c.name;
        // A single query: the loop ends on the first reply, with no second round.
        EXPECT_EQ(own.queries().size(), 1u) << c.name;
        EXPECT_TRUE(host.questions().empty()) << c.name;
        EXPECT_EQ(own.connections(), 0) << c.name;
    }
}

TEST_F(OnlineUpdateTest, DecliningEndsCheckingWithoutDownload) {
    server.queueAnswer(answer(true, OTHER));
    // This host declines the question.
    test::RecordingUpdateHost host(false);
    auto s = settings();
    // Simplified Chinese selects the caption and text checked below.
    s.language = [] { return Language::SimplifiedChinese; };
    RunningUpdate update(s, host, clock);
    auto report = update.finish(5s);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->result, CheckResult::Declined);
    ASSERT_EQ(host.questions().size(), 1u);
    EXPECT_EQ(host.questions()[0].caption, "提示!");
    EXPECT_EQ(host.questions()[0].text, "软件有更新,是否更新!");
    EXPECT_EQ(server.connections(), 0);
    // Refusing ends the loop too; no second query is sent.
    EXPECT_EQ(server.queries().size(), 1u);
}

TEST_F(OnlineUpdateTest, DownloadWritesProgramScriptsAndReport) {
    struct Case {
        const char* name;
        Bytes datagram;
        Bytes token;
        std::size_t size;
        std::size_t extra;  // bytes the server sends past the announced size
    } cases[] = {
        {"22-byte answer after garbage",
         concat({{0x00, 0x4B, 0x6F}, answer(true, OTHER)}),
         {},
         3000,
         0},
        {"answer with a token",
         answer(true, OTHER, {0xAB, 0xCD, 0xEF}),
         {0xAB, 0xCD, 0xEF},
         1400,
         0},
        {"bytes past the size are dropped", answer(true, OTHER), {}, 5000, 33},
    };
    for (const auto& c : cases) {
        test::FakeUpdateServer srv(clock);
        test::TempFolder dir;
        Bytes file = fileBytes(c.size);
        Bytes sent = file;
        // Pads the sent bytes with 0x5A past the file; with extra 0 nothing is added.
        sent.resize(c.size + c.extra, 0x5A);
        srv.queueAnswer(c.datagram);
        // The header announces c.size even when more bytes follow it.
        srv.queueDownload({test::headerBlock(c.size), sent});
        auto s = settings();
        s.server.udpPort = s.server.tcpPort = srv.port();
        s.programFolder = dir.dir();
        test::RecordingUpdateHost host(true);

        RunningUpdate update(s, host, clock);
        auto report = update.finish(10s);
        ASSERT_TRUE(report) << c.name;
        EXPECT_EQ(report->result, CheckResult::Downloaded) << c.name;
        // Only the announced size is counted and kept, so the 33 extra bytes never reach the file.
        EXPECT_EQ(report->downloadedBytes, c.size) << c.name;

        ASSERT_EQ(srv.requests().size(), 1u) << c.name;
        // The answer's token is echoed in the request; answers without one give the empty-token
        // request.
        EXPECT_EQ(srv.requests()[0], buildDownloadRequest(c.token)) << c.name;
        // The size report arrives on its own after the download, so it is waited for.
        ASSERT_TRUE(srv.waitForReports(1, 2s)) << c.name;
        EXPECT_EQ(srv.reports()[0], buildDownloadReport(c.size, "tq370")) << c.name;

        std::string written = test::readText(dir.dir() / "ServerUpDataxsxsxs.exe");
        EXPECT_EQ(written, std::string(file.begin(), file.end())) << c.name;
        // The shell script names the program file, expected after a slash and before a closing
        // single quote.
        EXPECT_NE(test::readText(dir.dir() / "UpDown.sh").find("/tq370'"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir.dir() / "UpDown.bat")) << "only asked for";

        EXPECT_EQ(host.progressTotal(), c.size) << c.name;
        EXPECT_EQ(host.progressLanguage(), Language::English) << c.name;
        auto positions = host.positions();
        ASSERT_FALSE(positions.empty()) << c.name;
        EXPECT_EQ(positions.front(), 0u) << c.name;
        EXPECT_EQ(positions.back(), c.size) << c.name;
        // Progress starts at 0, only moves forward and ends at the full size, and then the window
        // is hidden.
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << c.name;
        EXPECT_FALSE(host.progressVisible()) << c.name;
    }
}

TEST_F(OnlineUpdateTest, BrokenDownloadDeletesThePartialFileAndCheckingResumes) {
    struct Case {
        const char* name;
        FakeDownload::Ending ending;
    } cases[] = {
        {"server closes midway", FakeDownload::Ending::Close},
        {"server goes silent midway", FakeDownload::Ending::Stall},
    };
    for (const auto& c : cases) {
        test::FakeUpdateServer srv(clock);
        Bytes half = fileBytes(2000);
        srv.queueAnswer(answer(true, OTHER));
        // The header promises 4000 bytes, but only 2000 arrive before the connection closes or
        // goes quiet.
        srv.queueDownload({test::headerBlock(4000), half, c.ending});
        auto s = settings();
        s.server.udpPort = s.server.tcpPort = srv.port();
        test::RecordingUpdateHost host(true);

        RunningUpdate update(s, host, clock);
        // A second query shows the loop went back to checking after the broken download; the stall
        // case must end too within ten real seconds, a thousand protocol seconds.
        ASSERT_TRUE(srv.waitForQueries(2, 10s)) << c.name;
        EXPECT_FALSE(fs::exists(downloadPath())) << c.name;
        EXPECT_FALSE(fs::exists(folder.dir() / "UpDown.sh")) << c.name;
        EXPECT_FALSE(host.progressVisible()) << c.name;
        // Progress reached the 2000 bytes that did arrive before it was hidden.
        EXPECT_EQ(host.positions().back(), 2000u) << c.name;
        update.stop();
        EXPECT_EQ(update.finish(2s)->result, CheckResult::Stopped) << c.name;
    }
}

TEST_F(OnlineUpdateTest, FailedDownloadGoesOnWithTheNextAnswer) {
    Bytes file = fileBytes(1500);
    // Both offers come in one reply with different tokens, so the second request shows which
    // answer was followed.
    server.queueAnswer(concat({answer(true, OTHER, {0xA}), answer(true, OTHER, {0xB})}));
    // The first download sends UPDATE_RECEIVE_LIMIT filler bytes where the header belongs and no
    // file, then closes.
    server.queueDownload({Bytes(UPDATE_RECEIVE_LIMIT, 0x4B), {}, FakeDownload::Ending::Close});
    server.queueDownload(goodDownload(file));
    test::RecordingUpdateHost host(true);
    RunningUpdate update(settings(), host, clock);
    auto report = update.finish(10s);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->result, CheckResult::Downloaded);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0], buildDownloadRequest(Bytes{0xA}));
    EXPECT_EQ(server.requests()[1], buildDownloadRequest(Bytes{0xB}));
    // The host was asked once for each offer.
    EXPECT_EQ(host.questions().size(), 2u);
    EXPECT_EQ(test::readText(downloadPath()), std::string(file.begin(), file.end()));
}

TEST_F(OnlineUpdateTest, UnwritableFolderFailsQuietlyAndCheckingGoesOn) {
    server.queueAnswer(answer(true, OTHER));
    server.queueDownload(goodDownload(fileBytes(100)));
    auto s = settings();
    // A folder that does not exist; the check must not create it, and the loop keeps querying.
    s.programFolder = folder.dir() / "missing";
    test::RecordingUpdateHost host(true);
    RunningUpdate update(s, host, clock);
    ASSERT_TRUE(server.waitForQueries(2, 10s));
    update.stop();
    EXPECT_EQ(update.finish(2s)->result, CheckResult::Stopped);
    EXPECT_FALSE(fs::exists(s.programFolder));
    EXPECT_FALSE(host.progressVisible());
}

TEST_F(OnlineUpdateTest, ReplacementStartsTheWrittenScript) {
    struct Case {
        bool starts;
        CheckResult result;
    } cases[] = {{true, CheckResult::Replacing}, {false, CheckResult::DownloadFailed}};
    for (const auto& c : cases) {
        test::FakeUpdateServer srv(clock);
        srv.queueAnswer(answer(true, OTHER));
        srv.queueDownload(goodDownload(fileBytes(64)));
        auto s = settings();
        s.server.udpPort = s.server.tcpPort = srv.port();
        fs::path started;
        // Records the script path it is given and returns the case's success flag.
        s.startReplacement = [&](const fs::path& script) {
            started = script;
            return c.starts;
        };
        test::RecordingUpdateHost host(true);
        OnlineUpdate update(s, host, clock);
        // checkOnce runs one check on this thread; a failed start turns a finished download into
        // DownloadFailed.
        EXPECT_EQ(update.checkOnce().result, c.result);
        EXPECT_EQ(started, folder.dir() / "UpDown.sh");
        // The script is written before it is started, whatever the start returns.
        EXPECT_TRUE(fs::exists(started));
    }
}

// A server that misbehaves, or a folder someone prepared: nothing outside the folder is
// touched, nothing half-written appears under a final name, nothing that is no program of
// this machine is kept.
struct HostileCase {
    const char* name;
    // Receives the case's server, program folder, outside folder and settings, and sets up the
    // hostile condition before the check.
    std::function<void(test::FakeUpdateServer&, const fs::path& folder, const fs::path& outside,
                       UpdateSettings&)>
        prepare;
    CheckResult result;
};

TEST_F(OnlineUpdateTest, AHostileServerOrFolderChangesNothingItShouldNot) {
    const Bytes program = fileBytes(3000);
    const auto good = [&](test::FakeUpdateServer& srv) {
        srv.queueAnswer(answer(true, OTHER));
        srv.queueDownload(goodDownload(program));
    };
    const HostileCase cases[] = {
        {"the download's name is a link out of the folder",
         [&](auto& srv, const fs::path& dir, const fs::path& outside, auto&) {
             good(srv);
             // A link at the download's final name points outside; the check still succeeds, and
             // the checks below require a regular file there and the outside file unchanged.
             fs::create_symlink(outside / "victim", dir / "ServerUpDataxsxsxs.exe");
         },
         CheckResult::Downloaded},
        {"the script's name is a link out of the folder",
         [&](auto& srv, const fs::path& dir, const fs::path& outside, auto&) {
             good(srv);
             fs::create_symlink(outside / "victim", dir / "UpDown.sh");
         },
         CheckResult::Downloaded},
        {"a download broken midway leaves the user's own file of that name",
         [&](auto& srv, const fs::path& dir, const fs::path&, auto&) {
             srv.queueAnswer(answer(true, OTHER));
             // A download broken halfway must leave the user's existing files under both final
             // names as they were.
             srv.queueDownload(
                 {test::headerBlock(4000), fileBytes(2000), FakeDownload::Ending::Close});
             test::writeText(dir / "ServerUpDataxsxsxs.exe", "mine");
             test::writeText(dir / "UpDown.sh", "mine too");
         },
         CheckResult::DownloadBroken},
        {"a server that drips is cut off by the transfer deadline",
         [&](auto& srv, const fs::path&, const fs::path&, UpdateSettings& s) {
             srv.queueAnswer(answer(true, OTHER));
             FakeDownload drip{test::headerBlock(4000), fileBytes(4000)};
             drip.dripMs = 2;
             srv.queueDownload(drip);
             s.minimumRateBytesPerS = 100'000;  // 4000 bytes in 40 protocol ms
             s.transferAllowanceMs = 1000;      // 10 real ms at this clock
         },
         CheckResult::DownloadBroken},
        {"an announced size above the cap fetches nothing",
         [&](auto& srv, const fs::path&, const fs::path&, UpdateSettings& s) {
             srv.queueAnswer(answer(true, OTHER));
             srv.queueDownload({test::headerBlock(5000), fileBytes(5000)});
             // One byte under the announced 5000, so the size alone refuses the download.
             s.maxDownloadBytes = 4999;
         },
         CheckResult::DownloadTooLarge},
        {"a file that is no program of this machine is thrown away",
         [&](auto& srv, const fs::path&, const fs::path&, auto&) {
             srv.queueAnswer(answer(true, OTHER));
             srv.queueDownload(goodDownload(test::patternBytes(3000)));
         },
         CheckResult::NotAProgram},
        {"an answer from another port is no answer",
         [&](auto& srv, const fs::path&, const fs::path&, UpdateSettings& s) {
             good(srv);
             srv.answerFromAnotherPort(true);
             // A short answer wait, 20 real ms at this clock, ends the check with NoAnswer.
             s.answerWaitMs = 2000;
         },
         CheckResult::NoAnswer},
        {"a folder the scripts cannot name is refused before the download",
         [&](auto& srv, const fs::path& dir, const fs::path&, UpdateSettings& s) {
             good(srv);
             // A folder name containing double quotes, with the Windows script requested; the
             // check is refused before any download request, as checked below.
             fs::create_directory(dir / "TQ \"370\"");
             s.programFolder = dir / "TQ \"370\"";
             s.writeWindowsScript = true;
         },
         CheckResult::FolderRefused},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeUpdateServer srv(clock);
        test::TempFolder dir;
        test::TempFolder outside;
        // A file outside the program folder that no case may change.
        test::writeText(outside.dir() / "victim", "untouched");
        auto s = settings();
        s.server.udpPort = s.server.tcpPort = srv.port();
        s.programFolder = dir.dir();
        // prepare may replace programFolder, so the paths below are taken from s after it runs.
        c.prepare(srv, dir.dir(), outside.dir(), s);
        test::RecordingUpdateHost host(true);
        OnlineUpdate update(s, host, clock);
        EXPECT_EQ(update.checkOnce().result, c.result);

        EXPECT_EQ(test::readText(outside.dir() / "victim"), "untouched");
        const fs::path download = s.programFolder / "ServerUpDataxsxsxs.exe";
        if (c.result == CheckResult::Downloaded) {
            // symlink_status does not follow links, so a link left at the name would fail this.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(download)));
            EXPECT_EQ(test::readText(download), std::string(program.begin(), program.end()));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.scriptPath())));
        } else if (std::string_view(c.name).find("user's own") != std::string_view::npos) {
            EXPECT_EQ(test::readText(download), "mine");
            EXPECT_EQ(test::readText(s.scriptPath()), "mine too");
        } else {
            // Every other failure leaves neither a file nor a link under the final names.
            EXPECT_FALSE(fs::exists(fs::symlink_status(download)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(s.scriptPath())));
        }
        if (c.result == CheckResult::FolderRefused || c.result == CheckResult::DownloadTooLarge) {
            // A refused folder allows no download request; a size over the cap allows at most the
            // one that read the header.
            EXPECT_TRUE(srv.requests().size() <=
                        (c.result == CheckResult::FolderRefused ? 0u : 1u));
        }
        // No temporary file is left behind either.
        for (const auto& entry : fs::directory_iterator(s.programFolder)) {
            // Any name containing .tmp left in the folder fails the case.
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
        }
    }
}

TEST_F(OnlineUpdateTest, AnInstalledProgramIsToldOfANewerVersionAndDownloadsNothing) {
    server.queueAnswer(answer(true, OTHER));
    server.queueDownload(goodDownload(fileBytes(100)));
    auto s = settings();
    // An installed copy only announces the newer version.
    s.installedCopy = true;
    test::RecordingUpdateHost host(true);
    OnlineUpdate update(s, host, clock);
    EXPECT_EQ(update.checkOnce().result, CheckResult::AnnouncedOnly);
    // AnnouncedOnly counts as a result that ends checking.
    EXPECT_TRUE(endsChecking(CheckResult::AnnouncedOnly));
    EXPECT_TRUE(host.questions().empty()) << "nothing to agree to";
    ASSERT_EQ(host.told().size(), 1u);
    // The notice points the user to the package manager.
    EXPECT_NE(host.told()[0].text.find("package manager"), std::string::npos);
    // This copy's own version, never a placeholder.
    EXPECT_NE(host.told()[0].text.find("(1.2)"), std::string::npos) << host.told()[0].text;
    // No literal VERSION placeholder may remain in the text.
    EXPECT_EQ(host.told()[0].text.find("VERSION"), std::string::npos) << host.told()[0].text;
    EXPECT_EQ(server.connections(), 0);
    EXPECT_FALSE(fs::exists(downloadPath()));
}

// A download killed midway leaves its temporary files; the next one clears away the old ones
// of its own names, and nothing else: no link (nor what it points to), no folder, no file
// of another name, no recent file that a running download could still be writing.
TEST_F(OnlineUpdateTest, ADownloadClearsStaleTemporariesOfItsOwnAndNothingElse) {
    const fs::path dir = folder.dir();
    const fs::path outside = dir / "outside" / "kept";
    fs::create_directories(outside.parent_path());
    test::writeText(outside, "the user's");
    // Two hours back; the recent file written below keeps the current time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    auto make = [&](const std::string& name) {
        test::writeText(dir / name, "partial");
        fs::last_write_time(dir / name, old);
    };
    // Names made of a dot, a final name, .tmp and eight hex digits, all made old: the only ones
    // expected to go.
    const std::vector<std::string> stale = {".ServerUpDataxsxsxs.exe.tmp0a1b2c3d",
                                            ".UpDown.sh.tmpffffffff", ".UpDown.bat.tmp00000000"};
    for (const auto& name : stale) make(name);
    make(".ServerUpDataxsxsxs.exe.tmpnothex!");  // not a name the download makes
    // Only four hex digits.
    make(".ServerUpDataxsxsxs.exe.tmp0123");
    // No leading dot.
    make("ServerUpDataxsxsxs.exe.tmp01234567");
    // Right name form but new, so it could belong to a download that is still running.
    test::writeText(dir / ".ServerUpDataxsxsxs.exe.tmp11111111", "recent");
    // A link with the right name form, pointing at the user's file outside.
    fs::create_symlink(outside, dir / ".ServerUpDataxsxsxs.exe.tmp22222222");
    // A folder with the right name form.
    fs::create_directory(dir / ".UpDown.sh.tmp33333333");
    // Everything except the three stale files, plus the program and script the download writes.
    const std::set<std::string> kept = {".ServerUpDataxsxsxs.exe.tmpnothex!",
                                        ".ServerUpDataxsxsxs.exe.tmp0123",
                                        "ServerUpDataxsxsxs.exe.tmp01234567",
                                        ".ServerUpDataxsxsxs.exe.tmp11111111",
                                        ".ServerUpDataxsxsxs.exe.tmp22222222",
                                        ".UpDown.sh.tmp33333333",
                                        "outside",
                                        "ServerUpDataxsxsxs.exe",
                                        "UpDown.sh"};

    server.queueAnswer(answer(true, OTHER));
    server.queueDownload(goodDownload(fileBytes(800)));
    test::RecordingUpdateHost host(true);
    OnlineUpdate update(settings(), host, clock);
    EXPECT_EQ(update.checkOnce().result, CheckResult::Downloaded);
    std::set<std::string> left;
    // Lists only the top level of the folder.
    for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename());
    EXPECT_EQ(left, kept);
    // The file the link points to is unchanged.
    EXPECT_EQ(test::readText(outside), "the user's");
}

// At full scale every wait is seconds long; a stop must still end the loop at once.
TEST(OnlineUpdateStop, StopEndsEveryWaitPromptly) {
    // A clock at real speed, so every protocol wait lasts its full length.
    Clock clock(1.0);
    // One server serves all three cases, so requests are counted from where each case starts.
    test::FakeUpdateServer server(clock);
    test::TempFolder folder;
    UpdateSettings s;
    s.server = {"127.0.0.1", server.port(), server.port()};
    s.programFolder = folder.dir();
    s.programFileName = "tq370";
    s.machineId = OURS;

    struct Case {
        const char* name;
        double intervalMs;
        bool answered;  // the server offers a download that then stalls
    } cases[] = {{"waiting between checks", 10'000, false},
                 {"waiting for an answer", 0, false},
                 {"waiting for file bytes", 0, true}};
    for (const auto& c : cases) {
        auto settingsForCase = s;
        settingsForCase.checkIntervalMs = c.intervalMs;
        if (c.answered) {
            server.queueAnswer(answer(true, OTHER));
            server.queueDownload(
                {test::headerBlock(9000), fileBytes(100), FakeDownload::Ending::Stall});
        }
        std::size_t requestsBefore = server.requests().size();
        test::RecordingUpdateHost host(true);
        RunningUpdate update(settingsForCase, host, clock);
        if (c.answered) {
            auto until = std::chrono::steady_clock::now() + 5s;
            // Waits until the download request has arrived, so the stop lands while file bytes are
            // awaited.
            while (server.requests().size() == requestsBefore &&
                   std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(5ms);
            }
        }
        // Gives the loop time to settle into the wait being tested.
        std::this_thread::sleep_for(100ms);
        auto stopAt = std::chrono::steady_clock::now();
        update.stop();
        auto report = update.finish(1s);
        ASSERT_TRUE(report) << c.name;
        EXPECT_EQ(report->result, CheckResult::Stopped) << c.name;
        // The loop must end within half a second of the stop, far shorter than any of these waits.
        EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 500ms) << c.name;
        // A download stopped midway leaves no file under the final name.
        EXPECT_FALSE(fs::exists(folder.dir() / "ServerUpDataxsxsxs.exe")) << c.name;
    }
}

}  // namespace
}  // namespace tq370
