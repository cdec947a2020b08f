#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A folder of its own for a harness that must go through real files: in memory where
// /dev/shm exists, below $TQ370_FUZZ_SCRATCH when scripts/fuzz names one (it removes that
// after a run, also one that ended in a finding), and removed at a normal exit.
inline const std::filesystem::path& fuzzScratchFolder(const char* name) {
    static const std::filesystem::path folder = [name] {
        const char* given = std::getenv("TQ370_FUZZ_SCRATCH");
        std::string base = given && *given                             ? given
                           : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                       : "/tmp";
        std::string pattern = base + "/tq370-" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}
