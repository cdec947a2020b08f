#pragma once

#include <pthread.h>
#include <signal.h>

#include <string>
#include <thread>

namespace tq370::ctl {

// A private folder for a job's file, removed with what is in it however the command ends:
// normally, or by SIGINT, SIGTERM or SIGHUP. Make it before any thread is started: those
// signals are then taken by a watcher thread of its own, which removes the folder and ends
// the program by the same signal.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // With a trailing '/'; empty when no folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    sigset_t previousMask_{};
    std::thread watcher_;
};

}  // namespace tq370::ctl
