/*
 * Decides where preset files are looked up, listed, deleted and created. A portable copy keeps its
 * data in FileData/ beside the executable. An installed copy, marked by INSTALL_MARKER in the
 * folder above the program's, uses one per-user folder under the data home as both data and
 * fallback folder. A lookup tries the name resolved against the current folder, then the data
 * folder, then the fallback, and the first regular file wins. asFolder gives every stored
 * non-empty folder a trailing slash, so file names are simply appended.
 */
#include "storage/data_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/executable_path.h"
#include "storage/preset_name.h"

namespace tq370 {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view DATA_FOLDER_NAME = "FileData/";
// The name when the executable's cannot be found; also the installed programs' folder.
constexpr std::string_view DEFAULT_PROGRAM_NAME = "tq370";

// An empty path stays empty, which resolve and isDirExist take to mean no folder.
std::string asFolder(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// A lone "/" is kept, so the root stays the root.
std::string withoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

fs::path runningExecutable() {
    // An unknown executable gives an empty path, so the program folder becomes "" and
    // runningProgramName falls back to the default name.
    return executablePath().value_or(fs::path());
}

// $XDG_DATA_HOME when it is absolute (relative values are to be ignored), else
// $HOME/.local/share, else the password database's home folder.
std::string userDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    // With no home found the result is empty, and the folders built from it become bare names
    // relative to the working folder.
    return home ? std::string(home) + "/.local/share" : std::string();
}

void appendPresetsOf(const std::string& folder, std::vector<std::string>& names) {
    std::vector<std::string> found;
    std::error_code error;
    // An empty folder lists the working folder; any error ends the listing quietly with what was
    // found so far.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // The name must be longer than the extension, so a file named only the extension is not a
        // preset.
        bool preset = name.size() > PRESET_EXTENSION.size() && name.ends_with(PRESET_EXTENSION);
        std::error_code typeError;
        if (preset && it->is_regular_file(typeError)) found.push_back(std::move(name));
    }
    // Each folder is sorted on its own and appended in call order; the same name in two folders
    // appears twice.
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
}

}  // namespace

DataFolders::DataFolders(std::string programFolder, std::string fallbackFolder,
                         std::string currentFolder)
    : programFolder_(asFolder(std::move(programFolder))),
      dataFolder_(programFolder_ + std::string(DATA_FOLDER_NAME)),
      fallbackFolder_(asFolder(std::move(fallbackFolder))),
      currentFolder_(asFolder(std::move(currentFolder))) {}

DataFolders DataFolders::forInstalledProgram(std::string programFolder,
                                             std::string fallbackFolder) {
    DataFolders folders(std::move(programFolder), std::move(fallbackFolder));
    // The data folder is replaced by the fallback, so lookupChain gives only two paths for an
    // installed copy.
    folders.dataFolder_ = folders.fallbackFolder_;
    return folders;
}

bool DataFolders::installedCopy(const std::string& programFolder) {
    // Stripping the slash first makes parent_path go one level up: "/usr/bin/" gives "/usr", and
    // the marker is checked at "/usr/" plus INSTALL_MARKER.
    const fs::path prefix = fs::path(withoutTrailingSlash(programFolder)).parent_path();
    return isRegularFile((prefix / INSTALL_MARKER).string());
}

DataFolders DataFolders::forRunningProgram() {
    std::string program = runningExecutable().parent_path().string();
    const std::string dataHome = userDataHome();
    auto underDataHome = [&](const std::string& name) {
        return dataHome.empty() ? name : dataHome + "/" + name;
    };
    // The installed programs share one folder, so that what one saves the others find.
    if (installedCopy(program)) {
        // Installed copies share the DEFAULT_PROGRAM_NAME folder; a portable copy names its
        // fallback after its own executable.
        return forInstalledProgram(program, underDataHome(std::string(DEFAULT_PROGRAM_NAME)));
    }
    return DataFolders(program, underDataHome(runningProgramName()));
}

std::string DataFolders::runningProgramName() {
    std::string stem = runningExecutable().stem().string();
    return stem.empty() ? std::string(DEFAULT_PROGRAM_NAME) : stem;
}

std::vector<std::string> DataFolders::lookupChain(std::string_view name) const {
    if (name.empty()) return {};
    std::string named = withPresetExtension(name);
    // When the data and fallback folders are the same, the path is not tried twice.
    if (dataFolder_ == fallbackFolder_) return {resolve(named), dataFolder_ + named};
    return {resolve(named), dataFolder_ + named, fallbackFolder_ + named};
}

bool DataFolders::findData(std::string_view name) const {
    auto chain = lookupChain(name);
    return std::any_of(chain.begin(), chain.end(), isRegularFile);
}

bool DataFolders::deleteData(std::string_view name) const {
    for (const std::string& path : lookupChain(name)) {
        // Only the first existing file in the chain is removed, and the result is whether unlink
        // succeeded; copies further down the chain stay.
        if (isRegularFile(path)) return ::unlink(path.c_str()) == 0;
    }
    return false;
}

std::vector<std::string> DataFolders::listPresets() const {
    std::vector<std::string> names;
    appendPresetsOf(currentFolder_, names);
    appendPresetsOf(dataFolder_, names);
    // The fallback is listed only when it differs from the data folder and exists. A missing data
    // folder simply contributes nothing.
    if (fallbackFolder_ != dataFolder_ && isDirExist(fallbackFolder_)) {
        appendPresetsOf(fallbackFolder_, names);
    }
    return names;
}

std::string DataFolders::resolve(std::string_view name) const {
    // An absolute name bypasses the current folder.
    if (currentFolder_.empty() || name.starts_with('/')) return std::string(name);
    return currentFolder_ + std::string(name);
}

bool DataFolders::ensureDataFolder() const {
    // makeDir creates one level only, so the data folder's parent must already exist.
    return isDirExist(dataFolder_) || makeDir(dataFolder_);
}

bool DataFolders::ensureFallbackFolder() const {
    if (isDirExist(fallbackFolder_)) return true;
    std::error_code error;
    // The outcome is judged by whether the folder exists afterwards, not by the error code.
    fs::create_directories(withoutTrailingSlash(fallbackFolder_), error);
    return isDirExist(fallbackFolder_);
}

bool DataFolders::isDirExist(std::string_view path) {
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_directory(withoutTrailingSlash(path), error);
}

bool DataFolders::makeDir(std::string_view path) {
    std::string folder = withoutTrailingSlash(path);
    if (folder.empty()) return false;
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    // EEXIST still counts as success when the existing entry is a directory.
    return errno == EEXIST && isDirExist(folder);
}

}  // namespace tq370
