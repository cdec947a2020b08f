/*
 * Makes a private folder under the temporary directory and removes it either on destruction or
 * when SIGINT, SIGTERM or SIGHUP arrives. The constructor blocks these signals and SIGUSR2 in the
 * calling thread, then starts a watcher thread that waits for them with sigwait. The destructor
 * sends SIGUSR2 to end the watcher, joins it, removes the folder and restores the earlier signal
 * mask.
 */
#include "scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace tq370::ctl {
namespace {

namespace fs = std::filesystem;

// SIGUSR2 only wakes the watcher when the folder goes the normal way.
sigset_t watchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR2}) sigaddset(&set, s);
    return set;
}

void removeFolder(const std::string& path) {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
}

}  // namespace

ScratchFolder::ScratchFolder() {
    std::error_code noTemp;
    const fs::path temp = fs::temp_directory_path(noTemp);
    // Falls back to /tmp when no temporary directory can be found; mkdtemp replaces the XXXXXX in
    // place.
    std::string pattern = ((noTemp ? fs::path("/tmp") : temp) / "tq370ctl-XXXXXX").string();
    // On failure path_ stays empty, and neither the signal mask nor any thread is touched.
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern + "/";
    const sigset_t set = watchedSignals();
    // The mask is set before the thread starts, so the watcher inherits it and sigwait can take
    // these signals.
    pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
    watcher_ = std::thread([set, path = path_] {
        int caught = 0;
        if (sigwait(&set, &caught) != 0 || caught == SIGUSR2) return;
        removeFolder(path);
        // End as the signal would have ended the program.
        signal(caught, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, caught);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        // raise ends the program by the default action; _Exit runs only if raise returns.
        raise(caught);
        _Exit(128 + caught);
    });
}

ScratchFolder::~ScratchFolder() {
    if (watcher_.joinable()) {
        pthread_kill(watcher_.native_handle(), SIGUSR2);
        watcher_.join();
    }
    removeFolder(path_);
    // The mask is restored only when the constructor saved it, which happens only after a folder
    // was made.
    if (!path_.empty()) pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace tq370::ctl
