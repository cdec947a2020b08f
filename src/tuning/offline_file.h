#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/preset_file.h"
#include "tuning/register_write.h"

// A preset file opened for editing without a processor: its registers to start the
// simulated processor from, and the save back into it (or under another name), which
// keeps the file's model and header and replaces the file only once the new one is
// complete.
namespace tq370::tuning {

enum class OfflineOpen { Opened, Unreadable, WrongModel };

class OfflineFile {
public:
    // Reads the file. Unreadable: see readResult() and readError(); WrongModel: a preset
    // of another processor (model()), whose registers mean something else.
    OfflineOpen open(std::string_view path);
    PresetResult readResult() const { return readResult_; }
    const std::error_code& readError() const { return readError_; }

    const std::string& path() const { return path_; }
    std::int32_t model() const { return header_.modelCode; }
    // Every register 0..1900 as the file holds it now (after the last save); a file that
    // declares fewer registers gives the defaults for the rest.
    const std::vector<std::int32_t>& values() const { return values_; }

    // Whether live holds a tune or master volume other than the file's.
    bool differs(RegisterValues live) const;
    // Saves live's tune and master volume over the file's registers at path, which then
    // becomes the file's path. lastError() says why a save failed.
    PresetResult saveAs(std::string_view path, RegisterValues live);
    PresetResult save(RegisterValues live) { return saveAs(path_, live); }
    const std::error_code& lastError() const { return lastError_; }

private:
    std::string path_;
    PresetHeader header_;
    std::vector<std::int32_t> values_;
    PresetResult readResult_ = PresetResult::Success;
    std::error_code readError_;
    std::error_code lastError_;
};

// The registers a saved tune takes from the live settings.
bool isSavedFromLive(int reg);

}  // namespace tq370::tuning
