#pragma once

#include <CLI/CLI.hpp>

#include "exit_codes.h"

namespace tq370::ctl {

// Thrown from a command's callback for a usage error found after parsing (a malformed
// hex string, say); main turns it into exit code 2 with a one-line message.
struct UsageError : CLI::ValidationError {
    explicit UsageError(const std::string& message) : CLI::ValidationError(message) {}
};

// For an option that names a file to write: an empty name is a usage error, not a file error.
inline const CLI::Validator FILE_NAME_GIVEN(
    [](const std::string& name) {
        return name.empty() ? std::string("the file name is empty") : "";
    },
    "", "file name given");

// Adds one command's subcommands to app; a callback stores its exit code in exitCode.
using CommandAdder = void (*)(CLI::App& app, int& exitCode);

// A command file registers its adder with a namespace-scope object:
//     const CommandRegistration registration{"crc16", addCrcCommands};
// main adds the registered commands in name order, so help lists them alphabetically.
struct CommandRegistration {
    CommandRegistration(const char* name, CommandAdder adder);
};

void addRegisteredCommands(CLI::App& app, int& exitCode);

}  // namespace tq370::ctl
