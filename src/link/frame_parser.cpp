/*
 * Decodes complete frames from the transport's byte stream and applies each one to the shared
 * LinkContext. input() feeds bytes to a scanner under mutex_. The scanner keeps partial frames
 * between calls, and for each complete frame it resets the miss count, records the receive time
 * and dispatches by command. Handlers store device register values, write acknowledgements, lock
 * data, model id, mode names and text replies. Known commands then release a sender waiting for a
 * reply. Unknown commands count only as proof of life.
 */
#include "link/frame_parser.h"

#include <algorithm>
#include <string_view>

#include "base/byte_order.h"
#include "link/frame.h"

namespace tq370 {
namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

// Hello payloads: the lock form starts with one of these bytes.
constexpr std::uint8_t LOCK_FORM_A = 1;
constexpr std::uint8_t LOCK_FORM_B = 2;
constexpr std::size_t LOCK_FORM_SIZE = 6;
constexpr std::size_t IDENTITY_FORM_SIZE = 2;
constexpr std::size_t REGISTER_ENTRY_SIZE = 4;
// Trailing bytes of a text reply that are not part of the text.
constexpr std::size_t TEXT_REPLY_TRAILER = 2;
// Mode-name trimming never touches the first two characters.
constexpr int NAME_TRIM_STOP = 2;

// Accepts code points 0x21 through 0x7A, so a space or a 0 counts as padding.
bool isNameCharacter(char16_t c) {
    return c >= 0x21 && c <= 0x7A;
}

}  // namespace

FrameParser::FrameParser(LinkContext& context, AddressOffer offer)
    : context_(context), offer_(std::move(offer)) {}

std::size_t FrameParser::bufferedBytes() const {
    std::lock_guard lock(mutex_);
    return scanner_.bufferedBytes();
}

void FrameParser::input(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // The callback runs while mutex_ is held, so frames are applied one at a time in arrival
    // order.
    scanner_.input(bytes, [this](std::uint8_t command, std::span<const std::uint8_t> payload) {
        context_.missCount.store(0, RELAXED);
        context_.lastRxTick.store(context_.clock.nowMs(), RELAXED);
        apply(command, payload);
    });
}

void FrameParser::apply(std::uint8_t command, std::span<const std::uint8_t> payload) {
    switch (command) {
        case CMD_HELLO:
            applyHello(payload);
            break;
        case CMD_RECALL_MODE:
            context_.recallDone.store(true, RELAXED);
            break;
        case CMD_WRITE:
            applyWriteAck(payload);
            break;
        case CMD_MODE_NAME:
            applyModeName(payload);
            break;
        case CMD_READ:
            applyReadReply(payload);
            break;
        case CMD_SAVE_MODE:
            context_.saveModeDone.store(true, RELAXED);
            break;
        case CMD_TEXT: {
            std::size_t textSize =
                payload.size() > TEXT_REPLY_TRAILER ? payload.size() - TEXT_REPLY_TRAILER : 0;
            interpretTextReply(
                context_, std::string_view(reinterpret_cast<const char*>(payload.data()), textSize),
                offer_);
            break;
        }
        default:
            return;  // proof of life only
    }
    context_.releaseIfAwaited();
}

void FrameParser::applyHello(std::span<const std::uint8_t> payload) {
    if (payload.empty()) return;
    // A payload that starts with a lock-form byte but is shorter than 6 bytes is dropped. It is
    // not read as an identity either.
    if (payload[0] == LOCK_FORM_A || payload[0] == LOCK_FORM_B) {
        if (payload.size() < LOCK_FORM_SIZE) return;
        context_.lockMaxMode.store(payload[1], RELAXED);
        // Byte 1 is the highest mode the lock mask covers; bytes 2 to 5 are the mask, least
        // significant byte first.
        context_.lockMask.store(readLittleEndian32(&payload[2]), RELAXED);
    } else if (payload.size() >= IDENTITY_FORM_SIZE) {
        context_.deviceModelId.store(readBigEndian16(payload.data()), RELAXED);
    }
}

void FrameParser::applyReadReply(std::span<const std::uint8_t> payload) {
    // Each 4-byte entry is a big-endian register number followed by a big-endian value. A trailing
    // partial entry is ignored, and unknown register numbers are skipped.
    for (std::size_t at = 0; at + REGISTER_ENTRY_SIZE <= payload.size();
         at += REGISTER_ENTRY_SIZE) {
        const int reg = readBigEndian16(&payload[at]);
        const std::uint16_t value = readBigEndian16(&payload[at + 2]);
        if (!RegisterTable::isValid(reg)) continue;
        context_.registers.storeDeviceValue(reg, value);
        // Only a current mode within lockMaxMode updates modeLocked, using bit (mode % 32) of the
        // mask. For example, mask 0x4 with mode 2 gives (4 >> 2) & 1 = 1, so the mode is locked.
        if (reg == REG_MODE_CURRENT && value <= context_.lockMaxMode.load(RELAXED)) {
            std::uint32_t mask = context_.lockMask.load(RELAXED);
            context_.modeLocked.store(((mask >> (value % 32)) & 1) != 0, RELAXED);
        }
    }
}

void FrameParser::applyWriteAck(std::span<const std::uint8_t> payload) {
    for (std::size_t at = 0; at + REGISTER_ENTRY_SIZE <= payload.size();
         at += REGISTER_ENTRY_SIZE) {
        const int reg = readBigEndian16(&payload[at]);
        if (RegisterTable::isValid(reg)) {
            context_.registers.acknowledgeWrite(reg, readBigEndian16(&payload[at + 2]));
        }
    }
}

void FrameParser::applyModeName(std::span<const std::uint8_t> payload) {
    if (payload.empty()) return;  // no mode number: nothing to record
    const std::uint8_t mode = payload[0];

    std::array<char16_t, MODE_NAME_LENGTH> name{};
    // Each payload byte after the mode number becomes one character, and bytes beyond
    // MODE_NAME_LENGTH are dropped.
    std::size_t count = std::min<std::size_t>(payload.size() - 1, MODE_NAME_LENGTH);
    for (std::size_t k = 0; k < count; ++k) name[k] = payload[1 + k];
    // Trailing non-name characters are zeroed from the end, stopping at the first name character
    // or at index 2. For example, "AB" followed by spaces keeps "AB" and zeroes the rest.
    for (int pos = MODE_NAME_LENGTH - 1; pos >= NAME_TRIM_STOP && !isNameCharacter(name[pos]);
         --pos) {
        name[pos] = 0;
    }
    for (std::size_t k = 0; k < name.size(); ++k)
        context_.modeNameBuffer[k].store(name[k], RELAXED);

    // The register first: a fetch that sees the arrival flag may write the mode command
    // register again at once, and must not have that overwritten by this reply.
    context_.registers.storeDeviceReport(REG_MODE_COMMAND, mode);

    // With release, so that whoever sees a flag also sees the name.
    context_.modeNameMode.store(mode, RELAXED);
    // Only modes 1 through MODE_COUNT have an arrival flag; newName is set for any mode number.
    if (mode >= 1 && mode <= MODE_COUNT) {
        context_.modeNameArrived(mode).store(true, std::memory_order_release);
    }
    context_.newName.store(true, std::memory_order_release);
}

}  // namespace tq370
