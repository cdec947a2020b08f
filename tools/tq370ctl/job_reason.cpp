/*
 * Turns a finished job's outcome into a one-line reason and an exit code for the command line. The
 * reason names the path, the models, the mode or the missing registers where the outcome carries
 * them. For a file that could not be read or written, it gives the system's error message, or the
 * storage result's meaning when there is no system error.
 */
#include "job_reason.h"

#include "exit_codes.h"
#include "link/read_back_report.h"
#include "storage/preset_result.h"

namespace tq370::ctl {
namespace {

// What storage and the system said, e.g. "Permission denied" or "the checksum is wrong".
std::string why(const JobOutcome& outcome) {
    // A system error is preferred because it names the operating system's reason; otherwise the
    // storage result's text is used.
    if (outcome.systemError) return outcome.systemError.message();
    return std::string(presetResultMeaning(outcome.storage));
}

}  // namespace

std::string missingRegisters(const std::vector<int>& missing) {
    // One missing register gives the singular form, as in "1 register never arrived (1500)".
    return std::to_string(missing.size()) +
           (missing.size() == 1 ? " register never arrived (" : " registers never arrived (") +
           firstMissingRegisters(missing) + ")";
}

// Done gives an empty string. Stopped, and any value the switch does not list, fall through to the
// stopped text.
std::string jobFailureReason(const JobOutcome& outcome) {
    switch (outcome.result) {
        case JobResult::Done:
            return "";
        case JobResult::NoFileName:
            return "no file name was given";
        case JobResult::AlreadyExists:
            return outcome.path + ": the file exists already (--force replaces it)";
        case JobResult::FileUnreadable:
            return "cannot read " + outcome.path + ": " + why(outcome);
        case JobResult::PasswordProtected:
            return outcome.path + ": the data is password-protected";
        case JobResult::WrongModel:
            return "the processor is model " + std::to_string(outcome.deviceModel) +
                   ", the file is for " + std::to_string(outcome.fileModel);
        case JobResult::ModeLocked:
            return "the processor's current mode is locked and cannot be read";
        case JobResult::ReadFailed:
            return "the processor's settings could not be read back";
        case JobResult::ReadIncomplete:
            return "the read-back is incomplete: " + missingRegisters(outcome.missing);
        case JobResult::WriteFailed:
            return "cannot write " + outcome.path + ": " + why(outcome);
        case JobResult::NoReply:
            return "the processor did not answer the mode command for mode " +
                   std::to_string(outcome.mode);
        case JobResult::LinkLost:
            return "the link to the processor was lost before the job was done";
        case JobResult::Stopped:
            break;
    }
    return "the job was stopped";
}

int jobExitCode(const JobOutcome& outcome) {
    switch (outcome.result) {
        case JobResult::Done:
            return EXIT_OK;
        // The file is at fault, not the link: it cannot be read, written or uploaded as
        // it is (a password-protected preset is refused whatever processor answers).
        case JobResult::WriteFailed:
        case JobResult::AlreadyExists:
        case JobResult::FileUnreadable:
        case JobResult::PasswordProtected:
            return EXIT_FILE_ERROR;
        // WrongModel, ModeLocked, ReadFailed, ReadIncomplete, NoFileName, NoReply, LinkLost and
        // Stopped all come here and give exit code 1.
        default:
            return EXIT_LINK_ERROR;
    }
}

}  // namespace tq370::ctl
