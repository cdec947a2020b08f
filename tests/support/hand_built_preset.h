/*
 * Builds a preset file straight from the layout. It fills a record of headerSize + 2 ×
 * registerCount + 4 bytes, places the header fields, registers and checksum, then spells each byte
 * past 256 as two symbols from 0xA0 to 0xAF and adds two 0xEE bytes. The defaults give 4318 record
 * bytes and an 8382-byte file.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/crc16.h"

namespace tq370::test {

// Writes v little-endian into four bytes, which must already exist.
inline void storeLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A preset assembled byte by byte from the layout table, without the production encoder,
// so that writer and reader cannot share one mistake.
struct HandBuilt {
    std::uint32_t headerSize = 512;
    std::uint32_t registerCount = 1901;
    std::uint32_t model = 10011;
    std::uint8_t password = 0;
    std::array<std::uint32_t, 6> date{2018, 7, 14, 9, 5, 59};
    // What the header claims, when it differs from what the record holds.
    std::optional<std::uint32_t> declaredHeaderSize;
    std::optional<std::uint32_t> declaredRegisterCount;

    std::uint16_t valueOf(std::uint32_t reg) const {
        // Truncated to 16 bits: register 0 holds 7 and register 1 holds 298.
        return static_cast<std::uint16_t>(reg * 291 + 7);
    }

    std::vector<std::uint8_t> fileBytes() const {
        std::vector<std::uint8_t> record(headerSize + 2 * registerCount + 4);
        // The filler i × 13 + 5 gives every byte a known value before the fields overwrite it.
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<std::uint8_t>(i * 13 + 5);
        // Nibble symbols 0xA0..0xAF, then four spare bytes.
        for (std::uint8_t k = 0; k < 16; ++k) record[20 + k] = static_cast<std::uint8_t>(0xA0 + k);
        for (std::uint8_t k = 0; k < 4; ++k) record[36 + k] = static_cast<std::uint8_t>(0x01 + k);
        storeLe32(record, 256, headerSize);
        storeLe32(record, 266, registerCount);
        storeLe32(record, 276, model);
        storeLe32(record, 286, 0);
        record[296] = password;
        storeLe32(record, 301, 0);
        const std::size_t dateAt[] = {306, 311, 316, 321, 326, 331};
        for (int f = 0; f < 6; ++f) storeLe32(record, dateAt[f], date[f]);
        for (std::uint32_t r = 0; r < registerCount; ++r) {
            record[headerSize + 2 * r] = static_cast<std::uint8_t>(valueOf(r) & 0xFF);
            record[headerSize + 2 * r + 1] = static_cast<std::uint8_t>(valueOf(r) >> 8);
        }
        std::size_t crcAt = headerSize + 2 * registerCount;
        storeLe32(record, crcAt, crc16(record.data(), crcAt));
        // Declared values are stored after the checksum is computed, so the checksum covers the
        // true sizes.
        if (declaredHeaderSize) storeLe32(record, 256, *declaredHeaderSize);
        if (declaredRegisterCount) storeLe32(record, 266, *declaredRegisterCount);

        std::vector<std::uint8_t> file(record.begin(), record.begin() + 256);
        for (std::size_t i = 256; i < record.size(); ++i) {
            file.push_back(static_cast<std::uint8_t>(0xA0 + (record[i] >> 4)));
            file.push_back(static_cast<std::uint8_t>(0xA0 + (record[i] & 15)));
        }
        file.push_back(0xEE);
        file.push_back(0xEE);
        return file;
    }
};

}  // namespace tq370::test
