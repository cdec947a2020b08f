/*
 * Writes a file under a random hidden name beside its target and renames it over the target once
 * it is complete and synced. create opens the temporary file exclusively, write appends, and
 * commit fsyncs, closes, renames and syncs the folder. An object that has not committed unlinks
 * its temporary file in discard, which the destructor calls. removeStale cleans up temporary files
 * a finished writer left, recognised by the same pattern temporaryNameFor produces.
 */
#include "storage/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>
#include <utility>

namespace tq370 {
namespace {

// Must be called right after the failing system call, before anything else can change errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

void report(std::error_code* error, std::error_code value) {
    if (error) *error = value;
}

// Keeps the trailing slash: "data/a.mxb" gives "data/", a bare "a.mxb" gives ".".
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

constexpr std::string_view TEMPORARY_MARK = ".tmp";
constexpr std::size_t TEMPORARY_DIGITS = 8;

// For "data/a.mxb" this gives "data/.a.mxb.tmp" plus eight hex digits; mt19937 yields 32-bit
// values, so %08x prints exactly eight, and the 13 characters with the terminator fit the buffer.
std::string temporaryNameFor(const std::string& path) {
    static thread_local std::mt19937 engine{std::random_device{}()};
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%s%08x", TEMPORARY_MARK.data(),
                  static_cast<unsigned>(engine()));
    // A leading dot and a suffix after the name keep it out of folder listings.
    return folder + "." + base + suffix;
}

// A rename is only durable once the folder entry itself is on disk.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether name is one temporaryNameFor gives for base: "." base ".tmp" and eight hex digits.
bool isTemporaryNameOf(std::string_view name, std::string_view base) {
    // For base "a.mxb" the stem is 1 + 5 + 4 = 10, so only names of exactly 18 characters can
    // match.
    const std::size_t stem = 1 + base.size() + TEMPORARY_MARK.size();
    if (name.size() != stem + TEMPORARY_DIGITS || name[0] != '.' ||
        name.substr(1, base.size()) != base ||
        name.substr(1 + base.size(), TEMPORARY_MARK.size()) != TEMPORARY_MARK) {
        return false;
    }
    for (char c : name.substr(stem)) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

int StagedFile::removeStale(const std::string& finalPath, long olderThanSeconds) {
    const std::string folder = folderOf(finalPath);
    const auto slash = finalPath.rfind('/');
    const std::string base = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An unopenable folder counts as nothing removed.
    if (folderFd < 0) return 0;
    DIR* listing = ::fdopendir(folderFd);
    if (!listing) {
        ::close(folderFd);
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryNameOf(entry->d_name, base)) continue;
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link describe itself, so the S_ISREG test below skips it
        // rather than judging its target.
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // An entry stays unless it is this effective user's and unchanged for at least
        // olderThanSeconds: with 60, a file changed 59 seconds ago is kept.
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            now - info.st_mtime < olderThanSeconds) {
            continue;
        }
        if (::unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);  // closes folderFd too
    return removed;
}

std::optional<StagedFile> StagedFile::create(const std::string& finalPath, std::error_code* error,
                                             unsigned mode) {
    constexpr int ATTEMPTS = 8;  // only a clash of random names is tried again
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        std::string temporary = temporaryNameFor(finalPath);
        // O_EXCL with O_CREAT never follows a link and never opens an existing file.
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
        if (fd >= 0) return StagedFile(fd, std::move(temporary), finalPath);
        // Any error but a name clash ends the attempts; errno still holds it for the report below.
        if (errno != EEXIST) break;
    }
    report(error, lastError());
    return std::nullopt;
}

StagedFile::StagedFile(int fd, std::string temporary, std::string finalPath)
    : fd_(fd), temporary_(std::move(temporary)), final_(std::move(finalPath)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporary_(std::move(other.temporary_)),
      final_(std::move(other.final_)) {
    // A moved-from string is left unspecified, so it is cleared to keep the source's destructor
    // from unlinking the file this object now owns.
    other.temporary_.clear();
}

StagedFile::~StagedFile() {
    discard();
}

void StagedFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // After commit or a move temporary_ is empty, so nothing is unlinked then.
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool StagedFile::write(std::span<const std::uint8_t> bytes, std::error_code* error) {
    if (fd_ < 0) {
        report(error, std::make_error_code(std::errc::bad_file_descriptor));
        return false;
    }
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A short write without an error code is a full disk.
            report(error,
                   n < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device));
            return false;
        }
        // A partial write advances past what went out and loops for the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool StagedFile::commit(std::error_code* error) {
    if (fd_ < 0) {
        report(error, std::make_error_code(std::errc::bad_file_descriptor));
        return false;
    }
    bool ok = ::fsync(fd_) == 0;
    std::error_code failure = ok ? std::error_code() : lastError();
    // An fsync error, when there is one, is kept over a later close error.
    if (::close(fd_) != 0 && ok) {
        ok = false;
        failure = lastError();
    }
    // Reset whatever close returned, so discard below does not close the descriptor a second time.
    fd_ = -1;
    if (ok && ::rename(temporary_.c_str(), final_.c_str()) != 0) {
        ok = false;
        failure = lastError();
    }
    if (!ok) {
        report(error, failure);
        discard();
        return false;
    }
    // The temporary name no longer exists after the rename; clearing it keeps the destructor from
    // unlinking anything.
    temporary_.clear();
    syncFolder(folderOf(final_));
    return true;
}

}  // namespace tq370
