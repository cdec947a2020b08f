/*
 * Opens a preset file into a full register vector and saves the live tune and master volume back
 * over it. open rejects a header whose model code isn't ACCEPTED_MODEL, and sets path and values
 * only once the file is accepted. differs and saveAs touch only registers isSavedFromLive picks,
 * so all others keep the file's values.
 */
#include "tuning/offline_file.h"

#include "link/processor_identity.h"
#include "params/channel_register_map.h"
#include "params/register_meaning.h"
#include "params/register_numbers.h"
#include "storage/preset_name.h"
#include "tuning/preset_registers.h"

namespace tq370::tuning {

bool isSavedFromLive(int reg) {
    return isTuningRegister(reg) || reg == REG_MASTER_VOLUME;
}

OfflineOpen OfflineFile::open(std::string_view path) {
    PresetFile file;
    readResult_ = file.readRecord(path);
    readError_ = file.lastError();
    // On this return header_ is left as it was; on WrongModel header_ is already set, so model()
    // reports the other processor's code while path_ and values_ stay unchanged.
    if (readResult_ != PresetResult::Success) return OfflineOpen::Unreadable;
    header_ = file.header();
    if (header_.modelCode != ACCEPTED_MODEL) return OfflineOpen::WrongModel;
    path_ = withPresetExtension(path);
    values_ = presetRegisterValues(file);
    return OfflineOpen::Opened;
}

bool OfflineFile::differs(RegisterValues live) const {
    // Stops at the shorter of REGISTER_COUNT and live, so a short live span is compared only over
    // its prefix.
    for (int reg = 0; reg < REGISTER_COUNT && reg < static_cast<int>(live.size()); ++reg) {
        const auto r = static_cast<std::size_t>(reg);
        if (isSavedFromLive(reg) && live[r] != values_[r]) return true;
    }
    return false;
}

PresetResult OfflineFile::saveAs(std::string_view path, RegisterValues live) {
    std::vector<std::int32_t> saved = values_;
    for (int reg = 0; reg < REGISTER_COUNT && reg < static_cast<int>(live.size()); ++reg) {
        const auto r = static_cast<std::size_t>(reg);
        if (isSavedFromLive(reg)) saved[r] = live[r];
    }
    PresetFile file;
    file.header() = header_;
    const PresetResult result =
        file.replaceRecord(path, PresetValues(saved.data(), PRESET_REGISTER_COUNT));
    lastError_ = file.lastError();
    if (result != PresetResult::Success) return result;
    // path_ and values_ change only after a successful replace, so a failed save leaves the
    // previous path and values in place.
    path_ = file.lastPath();
    values_ = std::move(saved);
    return result;
}

}  // namespace tq370::tuning
