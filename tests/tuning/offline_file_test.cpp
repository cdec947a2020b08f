/*
 * Tests OfflineFile, which opens a preset file for editing and saves live register values into it,
 * and tuneDifferences, which groups the registers where two tunes differ. The fixture file,
 * written with PresetFile, holds a model code, a password flag, and values in register 1877 and
 * REG_HOST_LINK that no tune writes. The tests check that a save writes tune registers and keeps
 * the rest, that save-as moves the open path, that short, unreadable and wrong-model files are
 * handled, and that a failed save changes nothing.
 */
#include "tuning/offline_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "link/processor_identity.h"
#include "params/channel_register_map.h"
#include "params/param_encoding.h"
#include "params/register_defaults.h"
#include "params/register_numbers.h"
#include "support/hand_built_preset.h"
#include "support/temp_folder.h"
#include "tuning/tune_differences.h"

namespace tq370::tuning {
namespace {

using Values = std::array<std::int32_t, REGISTER_COUNT>;

// A preset as another program wrote it: a model, a password mark and a register no tune
// uses, which a save must keep.
std::string writeFixture(const test::TempFolder& folder, std::int32_t model) {
    Values values = registerDefaults();
    // Register 1877 and REG_HOST_LINK get values the live copy later changes. The reread then
    // shows that the save kept them.
    values[1877] = 33;
    values[REG_HOST_LINK] = 7;
    PresetFile file;
    file.header().modelCode = model;
    file.header().passwordFlag = 1;
    EXPECT_EQ(file.writeRecord(folder / "tune.mxb", values), PresetResult::Success);
    return folder / "tune.mxb";
}

// A file opened for editing, and the live settings as they start: the file's.
struct OpenFile : ::testing::Test {
    void SetUp() override {
        // Live starts as a copy of the file, so differs is false at first.
        ASSERT_EQ(offline.open(path), OfflineOpen::Opened);
        std::copy(offline.values().begin(), offline.values().end(), live.begin());
    }
    test::TempFolder folder;
    // Declared after folder, because members are initialised in declaration order and writeFixture
    // needs the folder.
    const std::string path = writeFixture(folder, ACCEPTED_MODEL);
    OfflineFile offline;
    Values live{};
};

TEST_F(OpenFile, ASaveKeepsTheHeaderAndWhatNoTuneUses) {
    EXPECT_FALSE(offline.differs(live));
    const int gain = CHANNEL_REGISTER_MAP[0][bandEntry(2, BandField::Gain)];
    live[gain] = encodeGain(-7);
    live[REG_MASTER_VOLUME] = 520;
    live[REG_HOST_LINK] = 1;  // the link's own register is not the file's business
    live[1877] = 0;
    // Only the gain and the master volume are tune registers; the other two changes are not
    // written.
    EXPECT_TRUE(offline.differs(live));

    ASSERT_EQ(offline.save(live), PresetResult::Success);
    // After the save differs is false, even though live still holds other values in REG_HOST_LINK
    // and 1877, so differs looks only at the registers a save writes.
    EXPECT_FALSE(offline.differs(live));
    PresetFile read;
    ASSERT_EQ(read.readRecord(path), PresetResult::Success);
    EXPECT_EQ(read.header().modelCode, ACCEPTED_MODEL);
    EXPECT_EQ(read.header().passwordFlag, 1);
    EXPECT_EQ(read.values()[gain], encodeGain(-7));
    EXPECT_EQ(read.values()[REG_MASTER_VOLUME], 520);
    EXPECT_EQ(read.values()[REG_HOST_LINK], 7);
    EXPECT_EQ(read.values()[1877], 33);

    // Save as: the new file becomes the open one; the old one stays as it was.
    live[gain] = encodeGain(3);
    // Given "copy", saveAs writes "copy.mxb", adding the extension.
    ASSERT_EQ(offline.saveAs(folder / "copy", live), PresetResult::Success);
    EXPECT_EQ(offline.path(), folder / "copy.mxb");
    ASSERT_EQ(read.readRecord(path), PresetResult::Success);
    EXPECT_EQ(read.values()[gain], encodeGain(-7));
}

TEST(OfflineFile, AFileOfFewerRegistersKeepsTheDefaultsForTheRest) {
    test::TempFolder folder;
    test::HandBuilt fixture;
    // The file holds registers 0 to 1875, so 1875 is read from it; registers past the file's count
    // come from registerDefaults.
    fixture.registerCount = 1876;  // what an upload takes at the most
    const std::vector<std::uint8_t> bytes = fixture.fileBytes();
    std::ofstream(folder / "short.mxb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    OfflineFile offline;
    ASSERT_EQ(offline.open(folder / "short.mxb"), OfflineOpen::Opened);
    ASSERT_EQ(offline.values().size(), std::size_t{REGISTER_COUNT});
    EXPECT_EQ(offline.values()[1875], fixture.valueOf(1875));
    EXPECT_EQ(offline.values()[REG_NOISE_GATE], registerDefaults()[REG_NOISE_GATE]);
    EXPECT_EQ(offline.values()[REG_MODE_CURRENT], registerDefaults()[REG_MODE_CURRENT]);
}

TEST(OfflineFile, WhatCannotBeOpenedSaysWhy) {
    test::TempFolder folder;
    OfflineFile offline;
    // A missing file reports CannotOpen and text that is not a preset reports Damaged. A file of
    // another model opens as WrongModel, and model() then gives that file's code.
    EXPECT_EQ(offline.open(folder / "missing.mxb"), OfflineOpen::Unreadable);
    EXPECT_EQ(offline.readResult(), PresetResult::CannotOpen);
    std::ofstream(folder / "junk.mxb") << "not a preset";
    EXPECT_EQ(offline.open(folder / "junk.mxb"), OfflineOpen::Unreadable);
    EXPECT_EQ(offline.readResult(), PresetResult::Damaged);
    const std::string other = writeFixture(folder, ACCEPTED_MODEL + 1);
    EXPECT_EQ(offline.open(other), OfflineOpen::WrongModel);
    EXPECT_EQ(offline.model(), ACCEPTED_MODEL + 1);
}

TEST_F(OpenFile, AFailedSaveLeavesTheFileAsItWas) {
    live[REG_MASTER_VOLUME] = 520;
    // Saving into a folder that does not exist fails with CannotCreate. The open path stays the
    // same and live still differs.
    EXPECT_EQ(offline.saveAs(folder / "no-such-folder/x", live), PresetResult::CannotCreate);
    EXPECT_TRUE(offline.lastError());
    EXPECT_EQ(offline.path(), path);
    EXPECT_TRUE(offline.differs(live));
}

TEST(TuneDifferences, GroupedByChannelInTheWordsOfDescribe) {
    Values ours = registerDefaults();
    Values theirs = ours;
    theirs[CHANNEL_REGISTER_MAP[2][ENTRY_VOLUME]] = encodeChannelVolume(-40, false);
    theirs[CHANNEL_REGISTER_MAP[0][bandEntry(0, BandField::Gain)]] = encodeGain(1.5);
    theirs[REG_NOISE_GATE] = 12;
    theirs[REG_HOST_LINK] = 0;  // not part of a tune
    // Groups come in slot order, with -1 (registers of no channel) last. The REG_HOST_LINK change
    // forms no group, so there are three groups.
    const auto groups = tuneDifferences(ours, theirs, Language::English);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].slot, 0);
    EXPECT_EQ(groups[1].slot, 2);
    EXPECT_EQ(groups[2].slot, -1);
    ASSERT_EQ(groups[1].registers.size(), 1u);
    const RegisterDifference& volume = groups[1].registers[0];
    EXPECT_EQ(volume.reg, CHANNEL_REGISTER_MAP[2][ENTRY_VOLUME]);
    // rfind with position 0 is a prefix test: the text must start with "CH3 volume -40 dB", which
    // is how slot 2 is named.
    EXPECT_EQ(volume.theirsText.rfind("CH3 volume -40 dB", 0), 0u) << volume.theirsText;
    EXPECT_FALSE(volume.uploaded);  // an upload leaves channel volumes alone
    EXPECT_TRUE(groups[0].registers[0].uploaded);
    EXPECT_EQ(groups[2].registers[0].reg, REG_NOISE_GATE);
}

}  // namespace
}  // namespace tq370::tuning
