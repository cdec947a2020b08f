/*
 * End-to-end tests of the engine's jobs (save to file, upload, mode recall and mode save) against
 * the simulated processor that EngineFixture supplies. Each test starts the engine, waits for it
 * to run, requests a job, and waits on the returned JobTicket for its outcome. It then checks
 * three things: the simulator's registers, the preset files in the fixture's folders, and the
 * events that RecordingLinkHost recorded. The case-table test builds a fresh simulator, host and
 * engine for every case in each of three languages, so no case sees another's faults, events or
 * link state.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "engine_fixture.h"
#include "link/engine_jobs.h"
#include "link/frame.h"
#include "storage/preset_file.h"
#include "tq370ctl/exit_codes.h"
#include "tq370ctl/job_reason.h"

namespace tq370::test {
namespace {

using Kind = RecordingLinkHost::Kind;

class EngineJobs : public EngineFixture {
public:
    // For the request functions of the case table.
    using EngineFixture::engine;
    using EngineFixture::sim;

    // Scans the recorded events from index `after` onward, so a caller can pass the event count it
    // took before a job and ignore progress shown while connecting.
    bool shownProgress(ProgressTask task, std::size_t after = 0) const {
        auto events = host->events();
        for (std::size_t i = after; i < events.size(); ++i) {
            if (events[i].kind == Kind::ShowProgress && events[i].task == task) return true;
        }
        return false;
    }
    // Writes a preset of the given model whose every value differs from the simulator's.
    std::string writePreset(const std::string& name, std::int32_t model, bool password = false) {
        // Each value is current plus 1000 plus the register number, kept to 16 bits. For example,
        // register 5 holding 0xFFFF becomes (65535 + 1005) & 0xFFFF = 1004.
        std::array<std::int32_t, REGISTER_COUNT> values{};
        auto current = sim->registers();
        for (int r = 0; r < REGISTER_COUNT; ++r) values[r] = (current[r] + 1000 + r) & 0xFFFF;
        PresetFile preset;
        preset.header().modelCode = model;
        preset.header().passwordFlag = password ? 1 : 0;
        // EXPECT rather than ASSERT, because the helper returns a value. A failed save is still
        // recorded, and the path is returned anyway.
        EXPECT_EQ(preset.saveData(folders, name, values), PresetResult::Success);
        return preset.lastPath();
    }
    std::optional<JobOutcome> outcomeOf(const JobTicket& ticket) {
        // An empty optional means no outcome arrived within 60 real seconds; every caller asserts
        // against that.
        return ticket.waitFor(realMs(60'000));
    }
};

// One row per job request. The lambda makes any file or sets any faults its case needs before
// requesting, so it acts on the simulator and engine just started for that case.
struct OutcomeCase {
    const char* what;
    std::function<JobTicket(EngineJobs&)> request;
    JobKind job;
    JobResult result;
    // Worked out from the outcome by ctl::jobExitCode and checked in every language.
    int exitCode;                       // tq370ctl's, from the outcome
    std::vector<std::string> messages;  // the message boxes in English
};

// Every job request ends with one outcome, the same through the ticket and the host, told
// to the user by the message boxes the jobs have always shown. The outcome, and so
// tq370ctl's exit code and reason, is the same in every language the program runs in; only
// the boxes are worded, and marked, in that language.
TEST_F(EngineJobs, EachRequestEndsWithItsOutcome) {
    const OutcomeCase cases[] = {
        {"saved",
         [](EngineJobs& t) { return t.engine->requestSaveToFile("dump"); },
         JobKind::SaveToFile,
         JobResult::Done,
         ctl::EXIT_OK,
         {}},
        {"target exists",
         [](EngineJobs& t) {
             // A preset of this name is made first, so the save, given false as its second
             // argument, is expected to end AlreadyExists.
             t.writePreset("kept", SIMULATED_MODEL);
             return t.engine->requestSaveToFile("kept", false);
         },
         JobKind::SaveToFile,
         JobResult::AlreadyExists,
         ctl::EXIT_FILE_ERROR,
         {}},
        {"no name",
         [](EngineJobs& t) { return t.engine->requestSaveToFile(""); },
         JobKind::SaveToFile,
         JobResult::NoFileName,
         ctl::EXIT_LINK_ERROR,
         {"Please enter the file name!"}},
        {"password-protected file",
         [](EngineJobs& t) {
             t.writePreset("secret", SIMULATED_MODEL, true);
             return t.engine->requestUpload("secret");
         },
         JobKind::Upload,
         JobResult::PasswordProtected,
         ctl::EXIT_FILE_ERROR,
         {"The data has a password ."}},
        {"wrong model",
         [](EngineJobs& t) {
             t.writePreset("other", 12345);
             return t.engine->requestUpload("other");
         },
         JobKind::Upload,
         JobResult::WrongModel,
         ctl::EXIT_LINK_ERROR,
         {"Wrong file version。"}},
        {"missing file",
         [](EngineJobs& t) { return t.engine->requestUpload("nowhere"); },
         JobKind::Upload,
         JobResult::FileUnreadable,
         ctl::EXIT_FILE_ERROR,
         {"No files。"}},
        {"link cut mid-job",
         [](EngineJobs& t) {
             t.writePreset("scene", SIMULATED_MODEL);
             // Nothing the upload writes is answered, so the quiet link goes down.
             SimulatorFaults faults;
             // Silences every register from 230 to 1875, the range the upload test shows an upload
             // writes besides register 0.
             for (int r = 230; r <= 1875; ++r) faults.neverAcknowledge.insert(r);
             t.sim->setFaults(faults);
             return t.engine->requestUpload("scene");
         },
         JobKind::Upload,
         JobResult::LinkLost,
         ctl::EXIT_LINK_ERROR,
         {"Read Data Failed!", "Write Data Failed!"}},
        {"registers left out of the replies",
         [](EngineJobs& t) {
             SimulatorFaults faults;
             // These two registers go unreported, and the test later expects exactly them in
             // outcome->missing.
             faults.neverReport = {1500, 1501};
             t.sim->setFaults(faults);
             return t.engine->requestSaveToFile("partial");
         },
         JobKind::SaveToFile,
         JobResult::ReadIncomplete,
         ctl::EXIT_LINK_ERROR,
         {"Save Failed!"}},
        {"recall",
         [](EngineJobs& t) { return t.engine->requestRecall(2); },
         JobKind::RecallMode,
         JobResult::Done,
         ctl::EXIT_OK,
         {}},
        {"save mode",
         [](EngineJobs& t) { return t.engine->requestSaveMode(4, u"Club"); },
         JobKind::SaveMode,
         JobResult::Done,
         ctl::EXIT_OK,
         {"Save successfully!"}},
    };
    // Filled during the English pass, which the language list puts first, so each later language
    // is compared against it.
    std::map<std::string, std::string> englishReasons;
    std::map<std::string, std::size_t> englishBoxes;
    for (Language language :
         {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese}) {
        setCurrentLanguage(language);
        // Each language starts from the same empty data folder.
        std::filesystem::remove_all(folders.dataFolder());
        for (const OutcomeCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", language " +
                         std::to_string(static_cast<int>(language)));
            // New simulator and host per case, so faults a case set and events it caused do not
            // carry into the next case.
            sim = std::make_unique<ProcessorSimulator>(SimulatorOptions{SIMULATED_MODEL, scale, 1});
            host = std::make_unique<RecordingLinkHost>();
            start();
            ASSERT_TRUE(waitRunning());
            // Taken before the request, so only message boxes shown by this job are collected
            // below.
            const std::size_t before = host->events().size();
            auto outcome = outcomeOf(c.request(*this));
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->job, c.job);
            EXPECT_EQ(outcome->result, c.result);
            EXPECT_EQ(outcome->deviceModel, SIMULATED_MODEL);
            // The ticket's outcome and the host's JobFinished event are waited for separately, and
            // both must arrive.
            ASSERT_TRUE(host->waitFor(
                [](const auto& events) {
                    for (const auto& e : events) {
                        if (e.kind == Kind::JobFinished) return true;
                    }
                    return false;
                },
                realMs(10'000)));
            // The host must be told exactly once, with the same result the ticket gave.
            ASSERT_EQ(host->outcomes().size(), 1u) << "told once";
            EXPECT_EQ(host->outcomes()[0].result, c.result);

            EXPECT_EQ(ctl::jobExitCode(*outcome), c.exitCode);
            const std::string reason = ctl::jobFailureReason(*outcome);
            // The failure reason is empty exactly when the job is Done, and is printed when that
            // does not hold.
            EXPECT_EQ(reason.empty(), c.result == JobResult::Done) << reason;

            std::vector<std::string> shown;
            const auto events = host->events();
            for (std::size_t k = before; k < events.size(); ++k) {
                if (events[k].kind != Kind::Message) continue;
                shown.push_back(events[k].text);
                // Every box carries the current language's id in its number field.
                EXPECT_EQ(events[k].number, languageId(language)) << events[k].text;
            }
            if (language == Language::English) {
                englishReasons[c.what] = reason;
                englishBoxes[c.what] = shown.size();
                // A successful save shows the saved path itself as its only box, rather than a
                // fixed text.
                if (c.result == JobResult::Done && c.job == JobKind::SaveToFile) {
                    EXPECT_EQ(outcome->path, folders.dataFolder() + "dump.mxb");
                    EXPECT_EQ(shown, std::vector<std::string>{outcome->path});
                } else if (c.result == JobResult::AlreadyExists) {
                    // Only the bare name with the .mxb suffix is expected here, without the data
                    // folder.
                    EXPECT_EQ(outcome->path, "kept.mxb");
                } else {
                    EXPECT_EQ(shown, c.messages);
                }
            } else {
                EXPECT_EQ(reason, englishReasons[c.what]) << "tq370ctl says the same";
                // Wording differs by language, but the number of boxes must not.
                EXPECT_EQ(shown.size(), englishBoxes[c.what]);
            }
            if (c.result == JobResult::ReadIncomplete) {
                EXPECT_EQ(outcome->missing, (std::vector<int>{1500, 1501}));
                EXPECT_FALSE(folders.findData("partial")) << "no preset of invented values";
            }
            if (c.result == JobResult::WrongModel) {
                EXPECT_EQ(outcome->fileModel, 12345);
                EXPECT_EQ(reason, "the processor is model " + std::to_string(SIMULATED_MODEL) +
                                      ", the file is for 12345");
            }
            // Stopping and dropping the engine lets the next case's start() build a new one over
            // the new simulator and host.
            EXPECT_EQ(engine->stopEngine(), StopResult::Stopped);
            engine.reset();
        }
    }
    // Restores English for the tests that run after this one in the same process.
    setCurrentLanguage(Language::English);
}

TEST_F(EngineJobs, SaveToFileWritesThePresetTheProcessorHolds) {
    // Scrambled so the saved preset cannot match the simulator merely through its starting values.
    scrambleSimulator(3);
    start();
    ASSERT_TRUE(waitRunning());
    auto outcome = outcomeOf(engine->requestSaveToFile("dump"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->path, folders.dataFolder() + "dump.mxb");
    bool told = false;
    for (const auto& e : host->events()) {
        told = told || (e.kind == Kind::Message && e.text == outcome->path &&
                        e.caption == "Save successfully!");
    }
    EXPECT_TRUE(told);

    PresetFile saved;
    ASSERT_EQ(saved.readRecord(folders.dataFolder() + "dump.mxb"), PresetResult::Success);
    EXPECT_EQ(saved.header().modelCode, SIMULATED_MODEL);
    ASSERT_EQ(saved.values().size(), static_cast<std::size_t>(REGISTER_COUNT));
    ASSERT_TRUE(mirrorEqualsSimulator(
        [&](int reg) { return saved.values()[static_cast<std::size_t>(reg)]; }, *sim));
    // Copying the registers into the file also clears each register's device-updated mark.
    EXPECT_EQ(link->registers.countDeviceUpdated(), 0) << "cleared while copying";
}

TEST_F(EngineJobs, SaveToFileOnALockedModeShowsTheLockAndFails) {
    SimulatorFaults faults;
    faults.register0AnyModel = true;  // the lock form carries no model
    sim->setFaults(faults);
    sim->setLockForm(16, 1u << 8);  // the current mode, 8, is locked
    start();
    ASSERT_TRUE(waitRunning());
    // The lock must already be known from connecting, before the save is requested.
    ASSERT_TRUE(link->modeLocked.load());
    auto outcome = outcomeOf(engine->requestSaveToFile("locked"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, JobResult::ModeLocked);
    EXPECT_EQ(host->messages(),
              (std::vector<std::string>{"Unable to read encrypted mode!", "Save Failed!"}));
    EXPECT_FALSE(folders.findData("locked"));
}

TEST_F(EngineJobs, UploadOfAnotherModelsFileChangesNoRegister) {
    start();
    ASSERT_TRUE(waitRunning());
    writePreset("other", 12345);
    auto before = sim->registers();
    ASSERT_TRUE(outcomeOf(engine->requestUpload("other")));
    // Gives the engine a few iterations in which any write the refused upload queued would have
    // been flushed.
    waitIterations(3);
    EXPECT_EQ(sim->registers(), before);
    EXPECT_EQ(sim->writesReceived(1000), 0);
}

TEST_F(EngineJobs, UploadWritesRegisterZeroAnd230To1875Only) {
    start();
    ASSERT_TRUE(waitRunning());
    writePreset("scene", SIMULATED_MODEL);
    PresetFile file;
    ASSERT_EQ(file.loadData(folders, "scene"), PresetResult::Success);
    auto before = sim->registers();
    const std::size_t eventsBefore = host->events().size();
    auto outcome = outcomeOf(engine->requestUpload("scene"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, JobResult::Done);
    EXPECT_TRUE(shownProgress(ProgressTask::UpdateSceneData, eventsBefore));
    EXPECT_TRUE(shownProgress(ProgressTask::UpdateDisplayData, eventsBefore));

    auto after = sim->registers();
    for (int r = 0; r < REGISTER_COUNT; ++r) {
        SCOPED_TRACE(r);
        // Register 0 and registers 230 to 1875 must hold the file's values. Every other register
        // must be unchanged.
        bool uploaded = r == 0 || (r >= 230 && r <= 1875);
        ASSERT_EQ(after[r], uploaded ? file.values()[r] : before[r]);
    }
    EXPECT_TRUE(host->messages().empty());
}

TEST_F(EngineJobs, RecallWithoutAReplyLeavesTheModeCommandPendingForTheNextFlush) {
    start();
    ASSERT_TRUE(waitRunning());
    // Blocked message boxes hold the engine, so the recall's outcome cannot be told until the box
    // is released.
    host->blockMessages();
    // Mode 0, as a current mode beyond the mode list asks for: the processor stays quiet.
    JobTicket recall = engine->requestRecall(0);
    ASSERT_TRUE(waitUntil([&] { return host->blockedCount() == 1; }, 30'000));
    // The failure box is the only message, and it is still held when checked.
    EXPECT_EQ(host->messages(), std::vector<std::string>{"Invocation pattern of failure!"});
    EXPECT_FALSE(recall.outcome()) << "told after its message box";
    // The recall frame was sent three times without a reply before the job gave up.
    EXPECT_EQ(sim->framesReceived(CMD_RECALL_MODE), 3);
    EXPECT_TRUE(link->registers.isWritePending(REG_MODE_COMMAND));
    // The mode command stays in the register table, marked for writing, to go out with a later
    // flush.
    EXPECT_EQ(link->registers.getRegister(REG_MODE_COMMAND), 0x0600);
    // The iteration that took the job may have flushed the register already.
    const int writes = sim->writesReceived(REG_MODE_COMMAND);
    // Releasing the box lets the engine iterate again and flush the pending mode command.
    host->release();
    ASSERT_TRUE(waitUntil([&] { return sim->writesReceived(REG_MODE_COMMAND) > writes; }, 5000));
    EXPECT_EQ(sim->registerValue(REG_MODE_COMMAND), 0x0600);
    ASSERT_TRUE(outcomeOf(recall));
    // Only after the box is released does the ticket carry the outcome, with NoReply as its
    // result.
    EXPECT_EQ(recall.outcome()->result, JobResult::NoReply);
}

// A message box holds the engine while both jobs are requested, so they meet in one
// iteration; the recall must reach the processor before the save, and the save goes to the
// mode it was asked for whatever the recall left in register 1893.
TEST_F(EngineJobs, RecallAndSaveRequestedTogetherRunRecallFirst) {
    start();
    ASSERT_TRUE(waitRunning());
    host->blockMessages();
    engine->requestSaveToFile("");  // no preset path: a message box
    // The engine is now held inside the box, so both of the next requests wait for the same
    // iteration.
    ASSERT_TRUE(waitUntil([&] { return host->blockedCount() == 1; }, 10'000));

    // The processor's copy of the mode name is expected padded with spaces.
    const std::string name = "Stage               ";
    // Save is requested before recall, yet the recall frame must still reach the processor first.
    engine->requestSaveMode(3, u"Stage");
    engine->requestRecall(3);
    host->release();

    ASSERT_TRUE(host->waitForMessage("Save successfully!", realMs(30'000)));
    // A nonzero sequence shows a recall frame was received at all before the order is compared.
    EXPECT_GT(sim->lastFrameSequence(CMD_RECALL_MODE), 0u);
    EXPECT_LT(sim->lastFrameSequence(CMD_RECALL_MODE), sim->lastFrameSequence(CMD_SAVE_MODE));
    // The save went to mode 3 as asked, and the recall left 3 as the current mode.
    EXPECT_EQ(sim->registerValue(REG_MODE_CURRENT), 3);
    EXPECT_EQ(sim->modeName(3), name);
    // Nothing is left pending for the mode command once both jobs have run.
    EXPECT_FALSE(link->registers.isWritePending(REG_MODE_COMMAND));
}

}  // namespace
}  // namespace tq370::test
