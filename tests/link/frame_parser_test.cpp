/*
 * Unit tests for FrameParser, which receives raw bytes in pieces of any size through input, finds
 * frames in them and applies each one to a LinkContext. Frames can update register values, write
 * acknowledgements, mode names, hello identity or lock, text-slot answers, completion flags and
 * the reply semaphore. Frames are built with buildFrame and the readReply, writeAck and textReply
 * helpers. The parser holds a reference to its context, so a test that replaces the context must
 * build a new parser right away. bufferedBytes shows how much unconsumed input is kept; after an
 * accepted frame it is 2, the frame's trailing CRC.
 */
#include "link/frame_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <string>

#include "support/link_test_frames.h"

namespace tq370 {
namespace {

using test::appendRegisterEntry;
using test::Bytes;
using test::readReply;
using test::textReply;
using test::writeAck;

class FrameParserTest : public ::testing::Test {
protected:
    // Every test starts with the register table at its defaults.
    void SetUp() override { context->registers.loadDefaults(); }
    void feed(const Bytes& bytes) { parser->input(bytes); }
    RegisterTable& table() { return context->registers; }

    // The context must be declared before the parser, because the parser's initializer binds to
    // *context.
    std::unique_ptr<LinkContext> context = std::make_unique<LinkContext>();
    std::vector<std::uint32_t> offered;
    std::unique_ptr<FrameParser> parser = std::make_unique<FrameParser>(
        *context, [this](std::uint32_t address) { offered.push_back(address); });
};

TEST_F(FrameParserTest, FrameSplitAnywhereIsAppliedOnceComplete) {
    const Bytes frame = readReply({{100, 1234}});
    // Every split point is tried, from one byte in the first piece up to all but the last.
    for (std::size_t split = 1; split < frame.size(); ++split) {
        SCOPED_TRACE(split);
        // After the context is replaced, the old parser refers to a destroyed context, so it is
        // rebuilt immediately. This parser has no address callback.
        context = std::make_unique<LinkContext>();
        parser = std::make_unique<FrameParser>(*context);
        feed(Bytes(frame.begin(), frame.begin() + split));
        EXPECT_FALSE(table().isDeviceUpdated(100));
        feed(Bytes(frame.begin() + split, frame.end()));
        EXPECT_TRUE(table().isDeviceUpdated(100));
        EXPECT_EQ(table().getRegister(100), 1234);
        EXPECT_EQ(parser->bufferedBytes(), 2u) << "the CRC of the last frame stays in front";
    }
}

TEST_F(FrameParserTest, FiveByteFrameWaitsForASixthByte) {
    // A frame with an empty payload is five bytes long. It stays whole in the buffer and is
    // applied only when one more byte arrives.
    feed(buildFrame(CMD_RECALL_MODE, {}));
    EXPECT_FALSE(context->recallDone);
    EXPECT_EQ(parser->bufferedBytes(), 5u);
    feed({0x00});
    EXPECT_TRUE(context->recallDone);
}

TEST_F(FrameParserTest, CompletionFlagsOfModeCommands) {
    // A save-mode reply sets only its own flag; the recall flag needs a recall reply.
    feed(buildFrame(CMD_SAVE_MODE, Bytes{1, 2}));
    EXPECT_TRUE(context->saveModeDone);
    EXPECT_FALSE(context->recallDone);
    feed(buildFrame(CMD_RECALL_MODE, Bytes{7}));
    EXPECT_TRUE(context->recallDone);
}

TEST_F(FrameParserTest, WrongCrcIsNeitherAppliedNorConsumed) {
    Bytes bad = readReply({{10, 1}});
    // Flipping the lowest bit of the last byte breaks the CRC, so the parser keeps every byte of
    // the frame.
    bad.back() ^= 0x01;
    feed(bad);
    EXPECT_FALSE(table().isDeviceUpdated(10));
    EXPECT_EQ(parser->bufferedBytes(), bad.size());

    // A good frame resets missCount from 3 to 0. The bad frame is dropped by the trim and never
    // applied.
    context->missCount = 3;
    feed(readReply({{11, 2}}));
    EXPECT_FALSE(table().isDeviceUpdated(10));
    EXPECT_TRUE(table().isDeviceUpdated(11));
    EXPECT_EQ(context->missCount, 0);
    EXPECT_EQ(parser->bufferedBytes(), 2u) << "the bad bytes went with the trim";
}

// The scan goes on inside an accepted frame, so a frame carried in another's payload
// counts too.
TEST_F(FrameParserTest, ScanContinuesInsideAnAcceptedFrame) {
    Bytes inner = readReply({{20, 77}});
    // The payload of a frame with command 0x02 holds a complete read reply, which is applied on
    // its own.
    feed(buildFrame(0x02, inner));
    EXPECT_TRUE(table().isDeviceUpdated(20));
    EXPECT_EQ(table().getRegister(20), 77);
}

TEST_F(FrameParserTest, UnknownCommandIsProofOfLifeOnly) {
    context->missCount = 2;
    // Stale receive tick, three misses and an awaited reply: an unknown command clears the misses
    // and refreshes the tick, but releases nothing.
    context->lastRxTick = -100000;
    context->awaitingReply = true;
    feed(buildFrame(0x05, Bytes{0x00, 0x01, 0x00, 0x02}));
    EXPECT_EQ(context->missCount, 0);
    EXPECT_GE(context->lastRxTick.load(), 0);
    EXPECT_FALSE(context->replySemaphore.tryAcquire()) << "an ignored command is no reply";
    // The payload, which looks like an entry for register 1, is not applied.
    EXPECT_FALSE(table().isDeviceUpdated(1));
}

TEST_F(FrameParserTest, AcknowledgementClearsOnlyAMatchingValue) {
    table().setRegister(200, 5);
    // Takes 200 into a batch, so the value 5 is in flight; 6 is then written over it.
    table().collectWriteBatch(200, 24);
    table().setRegister(200, 6);  // changed while 5 was in flight
    // An acknowledgement of 5 no longer matches the current 6. It leaves the write pending and
    // raises the retry count to 1.
    feed(writeAck({{200, 5}}));
    EXPECT_TRUE(table().isWritePending(200)) << "a stale acknowledgement leaves it pending";
    EXPECT_EQ(table().retryCount(200), 1);

    // The matching acknowledgement clears both the pending flag and the retry count.
    feed(writeAck({{200, 6}}));
    EXPECT_FALSE(table().isWritePending(200));
    EXPECT_EQ(table().retryCount(200), 0);

    // 0x10007 keeps 7 in its low 16 bits, so an acknowledgement of 7 matches.
    table().setRegister(201, 0x10007);
    feed(writeAck({{201, 7}}));
    EXPECT_FALSE(table().isWritePending(201)) << "only the low 16 bits travel";
}

// An edit made while a read-back is under way must survive the processor's report of the
// old value, or the flush would send the old value back and the edit would be lost.
TEST_F(FrameParserTest, ReadReplyKeepsAPendingEdit) {
    table().setRegister(300, 77);
    feed(readReply({{300, 12}, {301, 13}}));
    EXPECT_EQ(table().getRegister(300), 77);
    EXPECT_TRUE(table().isWritePending(300));
    EXPECT_TRUE(table().isDeviceUpdated(300)) << "still counts as arrived";
    EXPECT_EQ(table().getRegister(301), 13);

    // After the edit is acknowledged, a report of 12 is stored over it.
    feed(writeAck({{300, 77}}));
    feed(readReply({{300, 12}}));
    EXPECT_EQ(table().getRegister(300), 12) << "once acknowledged, reports are stored again";
}

TEST_F(FrameParserTest, EntriesNamingRegistersAbove1900AreSkipped) {
    // Each entry is four bytes: the register, then the value, both high byte first. 0x076D is 1901
    // and 0x076C is 1900.
    Bytes payload = {0x07, 0x6D, 0x00, 0x07,  // 1901
                     0x00, 0x05, 0x00, 0x09,  // 5
                     0xFF, 0xFF, 0x00, 0x01,  // 65535
                     0x07, 0x6C, 0x00, 0x03,  // 1900
                     0x00, 0x06};             // incomplete entry
    feed(buildFrame(CMD_READ, payload));
    EXPECT_EQ(table().getRegister(5), 9);
    EXPECT_EQ(table().getRegister(1900), 3);
    EXPECT_FALSE(table().isDeviceUpdated(6));
    // Only registers 5 and 1900 count as arrived. The entries above 1900 and the two-byte tail
    // were all skipped.
    EXPECT_EQ(table().countDeviceUpdated(), 2);

    table().setRegister(7, 1);
    // The entry for 1901 is skipped, but the entry for 7 after it still clears its pending write.
    feed(writeAck({{1901, 1}, {7, 1}}));
    EXPECT_FALSE(table().isWritePending(7));
}

TEST_F(FrameParserTest, HelloCarriesIdentityOrLock) {
    // 0x27 0x1B is 10011, high byte first. After this frame lockMaxMode reads 16.
    feed(buildFrame(CMD_HELLO, Bytes{0x27, 0x1B, 0x00, 0x00}));
    EXPECT_EQ(context->deviceModelId, 10011);
    EXPECT_EQ(context->lockMaxMode, 16);

    // A first byte of 1 or 2 selects the lock form: a maximum mode, then a four-byte mask.
    feed(buildFrame(CMD_HELLO, Bytes{0x02, 12, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(context->lockMaxMode, 12);
    EXPECT_EQ(context->lockMask, 0x01020304u) << "least significant byte first";
    EXPECT_EQ(context->deviceModelId, 10011) << "the lock form leaves the identity alone";

    // Only two bytes, with no room for the mask, so the lock fields keep their values.
    feed(buildFrame(CMD_HELLO, Bytes{0x01, 9}));
    EXPECT_EQ(context->lockMaxMode, 12) << "a lock form too short to hold its mask is not applied";
}

TEST_F(FrameParserTest, CurrentModeReplyRunsTheLockTest) {
    // The mask 0x00000008 sets bit 3 and nothing else, and the maximum mode is 16.
    feed(buildFrame(CMD_HELLO, Bytes{0x01, 16, 0x08, 0x00, 0x00, 0x00}));  // only bit 3 locked
    struct Case {
        int mode;
        bool lockedBefore;
        bool lockedAfter;
    } cases[] = {
        {3, false, true},    // bit 3 set
        {2, true, false},    // bit 2 clear
        {16, true, false},   // at the limit, bit 16 clear
        {17, false, false},  // above lockMaxMode: unchanged
        {17, true, true},
    };
    for (const auto& c : cases) {
        context->modeLocked = c.lockedBefore;
        feed(readReply({{REG_MODE_CURRENT, c.mode}}));
        EXPECT_EQ(context->modeLocked, c.lockedAfter) << "mode " << c.mode;
        // The reported mode is stored whatever the lock test decides.
        EXPECT_EQ(table().getRegister(REG_MODE_CURRENT), c.mode);
    }
}

TEST_F(FrameParserTest, ModeNameReplyIsTrimmedAndMarksItsMode) {
    struct Case {
        std::string name;
        std::u16string stored;
    } cases[] = {
        {"Bass  ", u"Bass"},
        {"Bass~\x01\xFF", u"Bass"},  // above 0x7A and control bytes go too
        {"A ", u"A "},               // the first two characters are never trimmed
        {"Mid {x", u"Mid {x"},       // only the end is trimmed
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"ABCDEFGHIJKLMNOPQRSTUVWXY"},  // at most 25
        {"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arrival flags are reset for every case, and the mode command register is set to
        // 0x0505 so the reply visibly changes it.
        context->modeNameArrived(5) = false;
        context->newName = false;
        table().setRegister(REG_MODE_COMMAND, 0x0505);
        // The payload is the mode number followed by the raw name bytes.
        Bytes payload = {5};
        payload.insert(payload.end(), c.name.begin(), c.name.end());
        feed(buildFrame(CMD_MODE_NAME, payload));

        EXPECT_EQ(context->modeName(), c.stored);
        EXPECT_TRUE(context->modeNameArrived(5));
        EXPECT_TRUE(context->newName);
        EXPECT_EQ(context->modeNameMode, 5);
        // The reply leaves the mode number in the register as a device value, not as a pending
        // edit.
        EXPECT_EQ(table().getRegister(REG_MODE_COMMAND), 5);
        EXPECT_FALSE(table().isWritePending(REG_MODE_COMMAND));
        EXPECT_TRUE(table().takeDeviceUpdated(REG_MODE_COMMAND));
    }
}

TEST_F(FrameParserTest, ModeNameReplyClearsTheOldNameAndIgnoresUnknownModes) {
    // The second reply, for mode 17, replaces the whole name. It marks no mode as arrived but
    // still writes 17 into the register.
    feed(buildFrame(CMD_MODE_NAME, Bytes{2, 'L', 'o', 'n', 'g', 'N', 'a', 'm', 'e'}));
    feed(buildFrame(CMD_MODE_NAME, Bytes{17, 'H', 'i'}));
    EXPECT_EQ(context->modeName(), u"Hi");
    EXPECT_TRUE(context->modeNameArrived(2));
    for (int mode = 1; mode <= MODE_COUNT; ++mode) {
        if (mode != 2) {
            EXPECT_FALSE(context->modeNameArrived(mode)) << mode;
        }
    }
    EXPECT_EQ(table().getRegister(REG_MODE_COMMAND), 17);
}

TEST_F(FrameParserTest, TextReplyGoesToItsSlot) {
    // The text of the reply picks slot 3, which takes 1010 as its value and counts one answer.
    feed(textReply("Get_TCPPort:1010"));
    EXPECT_EQ(context->textSlots[3].value, 1010);
    EXPECT_EQ(context->textSlots[3].answered, 1);
    // The text after Get_IP: is read as hex, so 7F000001 offers 0x7F000001.
    feed(textReply("Get_IP:7F000001"));
    EXPECT_EQ(offered, std::vector<std::uint32_t>{0x7F000001});
    // A text frame too short for its trailer is consumed without offering anything; only its last
    // 2 bytes stay buffered.
    feed(buildFrame(CMD_TEXT, Bytes{'G'}));  // shorter than its trailer: no text at all
    EXPECT_EQ(parser->bufferedBytes(), 2u);
    EXPECT_EQ(offered.size(), 1u);
}

TEST_F(FrameParserTest, RepliesReleaseOnlyAnAwaitedSemaphoreAndNeverAboveOne) {
    const Bytes replies[] = {buildFrame(CMD_HELLO, Bytes{0x27, 0x1B, 0, 0}),
                             buildFrame(CMD_RECALL_MODE, Bytes{0}),
                             writeAck({{1, 1}}),
                             buildFrame(CMD_MODE_NAME, Bytes{1, 'A'}),
                             readReply({{1, 1}}),
                             buildFrame(CMD_SAVE_MODE, Bytes{0}),
                             textReply("Set_Restart:")};
    for (const Bytes& reply : replies) {
        SCOPED_TRACE(static_cast<int>(reply[2]));
        // Without awaitingReply, a reply leaves the semaphore untouched.
        context->awaitingReply = false;
        feed(reply);
        EXPECT_FALSE(context->replySemaphore.tryAcquire()) << "nobody was waiting";

        // With a reply awaited, two identical replies still leave a count of only one.
        context->awaitingReply = true;
        feed(reply);
        feed(reply);
        EXPECT_TRUE(context->replySemaphore.tryAcquire());
        EXPECT_FALSE(context->replySemaphore.tryAcquire()) << "two replies leave one count";
    }
}

TEST_F(FrameParserTest, GarbageFloodStaysCappedAndFramesStillArrive) {
    std::mt19937 random(7);
    Bytes chunk(1500);
    for (int i = 0; i < 100; ++i) {
        // Start markers everywhere, with lengths that make candidates complete and wrong.
        for (std::size_t k = 0; k < chunk.size(); ++k) {
            // Every third byte is a start marker, and the random bytes around it make candidate
            // frames complete but wrong.
            chunk[k] = k % 3 == 0 ? 0x80 : static_cast<std::uint8_t>(random());
        }
        feed(chunk);
        // After each 1500-byte chunk, the buffer stays at or below BUFFER_CAP. After 100 chunks it
        // sits exactly at the cap.
        ASSERT_LE(parser->bufferedBytes(), FrameParser::BUFFER_CAP);
    }
    EXPECT_EQ(parser->bufferedBytes(), FrameParser::BUFFER_CAP);

    Bytes frame = readReply({{42, 4242}});
    // A good frame split after four bytes is still found behind the garbage, and it empties the
    // buffer down to its CRC.
    feed(Bytes(frame.begin(), frame.begin() + 4));
    feed(Bytes(frame.begin() + 4, frame.end()));
    EXPECT_EQ(table().getRegister(42), 4242);
    EXPECT_EQ(parser->bufferedBytes(), 2u);
}

TEST_F(FrameParserTest, InputLargerThanTheCapKeepsItsLastFrame) {
    // The input is three times the cap of start markers, followed by one good frame. The frame is
    // still applied, and the buffer stays within the cap.
    Bytes input(3 * FrameParser::BUFFER_CAP, 0x80);
    Bytes frame = readReply({{43, 1}});
    input.insert(input.end(), frame.begin(), frame.end());
    feed(input);
    EXPECT_TRUE(table().isDeviceUpdated(43));
    EXPECT_LE(parser->bufferedBytes(), FrameParser::BUFFER_CAP);
}

// Thousands of frames of mixed commands, cut into random pieces with garbage between
// them: every one must take effect exactly once. Each register is reported or
// acknowledged by one frame only, and the processor addresses are offered in order, so
// a lost, repeated or invented frame shows.
TEST_F(FrameParserTest, RandomlyCutStreamAppliesEveryFrameOnce) {
    std::mt19937 random(2024);
    std::vector<int> registers(REGISTER_COUNT);
    std::iota(registers.begin(), registers.end(), 0);
    // The registers are shuffled: the first 1100 are reported by read replies, the rest are
    // acknowledged.
    std::shuffle(registers.begin(), registers.end(), random);
    const std::size_t readCount =
        1100;  // registers reported by read replies; the rest acknowledged

    std::vector<int> expected(REGISTER_COUNT, -1);
    // Each acknowledged register is given a pending value of reg*7, which its acknowledgement will
    // match.
    for (std::size_t k = readCount; k < registers.size(); ++k) {
        table().setRegister(registers[k], registers[k] * 7);
    }

    Bytes stream;
    std::size_t nextRead = 0, nextAck = readCount;
    std::uint32_t address = 0;
    std::uint16_t lastModel = 0;
    int frames = 0;
    // Each call packs 1 to 4 entries, taken from next up to end. Read values are random and
    // remembered in expected.
    auto registerEntries = [&](std::size_t& next, std::size_t end, bool read) {
        Bytes payload;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0 && next < end; --n, ++next) {
            int reg = registers[next];
            int value = read ? static_cast<int>(random() & 0xFFFF) : reg * 7;
            if (read) expected[static_cast<std::size_t>(reg)] = value;
            appendRegisterEntry(payload, reg, value);
        }
        return buildFrame(read ? CMD_READ : CMD_WRITE, payload);
    };
    // Frames keep coming until every register is covered and 1500 addresses have been offered.
    while (nextRead < readCount || nextAck < registers.size() || address < 1500) {
        Bytes frame;
        switch (random() % 4) {
            case 0:
                frame = registerEntries(nextRead, readCount, true);
                break;
            case 1:
                frame = registerEntries(nextAck, registers.size(), false);
                break;
            case 2: {
                char text[24];
                // Addresses 1, 2, 3 and so on are written in hex, so their order in offered shows
                // any loss or repeat.
                std::snprintf(text, sizeof text, "Get_IP:%X", ++address);
                frame = textReply(text);
                break;
            }
            default:
                lastModel = static_cast<std::uint16_t>(random());
                // Flipping bit 15 turns a high byte of 1 or 2 into 0x81 or 0x82. This keeps the
                // hello in its identity form; 0x0105, for example, becomes 0x8105.
                if ((lastModel >> 8) == 1 || (lastModel >> 8) == 2) lastModel ^= 0x8000;
                frame = buildFrame(CMD_HELLO, Bytes{static_cast<std::uint8_t>(lastModel >> 8),
                                                    static_cast<std::uint8_t>(lastModel), 0, 0});
        }
        stream.insert(stream.end(), frame.begin(), frame.end());
        ++frames;
        // Up to four garbage bytes go between frames, about a quarter of them start markers.
        for (int g = static_cast<int>(random() % 5); g > 0; --g) {
            stream.push_back(random() % 4 == 0 ? 0x80 : static_cast<std::uint8_t>(random()));
        }
    }
    ASSERT_GT(frames, 3000);

    for (std::size_t at = 0; at < stream.size();) {
        // The stream is fed in pieces of 1 to 200 bytes, the last piece shortened to what is left.
        std::size_t piece = std::min<std::size_t>(1 + random() % 200, stream.size() - at);
        parser->input(std::span(stream.data() + at, piece));
        at += piece;
    }

    for (std::size_t k = 0; k < registers.size(); ++k) {
        int reg = registers[k];
        if (k < readCount) {
            ASSERT_TRUE(table().isDeviceUpdated(reg)) << "read reply lost for " << reg;
            ASSERT_EQ(table().getRegister(reg), expected[static_cast<std::size_t>(reg)]) << reg;
        } else {
            ASSERT_FALSE(table().isDeviceUpdated(reg)) << "invented read of " << reg;
            ASSERT_FALSE(table().isWritePending(reg)) << "acknowledgement lost for " << reg;
        }
    }
    ASSERT_EQ(offered.size(), address);
    for (std::uint32_t k = 0; k < address; ++k) ASSERT_EQ(offered[k], k + 1);
    // Only the last hello's identity remains.
    EXPECT_EQ(context->deviceModelId, lastModel);
}

}  // namespace
}  // namespace tq370
