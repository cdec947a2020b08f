#pragma once

namespace tq370::ctl {

// Exit codes shared by every command (the README lists them).
constexpr int EXIT_OK = 0;
constexpr int EXIT_LINK_ERROR = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_FILE_ERROR = 3;

}  // namespace tq370::ctl
