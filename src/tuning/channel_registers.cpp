/*
 * Translates one output channel between register values and filter parameters through
 * CHANNEL_REGISTER_MAP, whose row for a slot gives the register number of each band field, each
 * crossover entry and the volume. channelCurve decodes values into a CurveParams plus crossover
 * codes. fitRegisters encodes a ChannelFit as register writes. volumeRegister builds a single
 * volume write that keeps the current phase flag.
 */
#include "tuning/channel_registers.h"

#include <algorithm>
#include <cmath>

#include "params/channel_register_map.h"
#include "params/param_encoding.h"
#include "params/register_defaults.h"

namespace tq370::tuning {
namespace {

// Reads without a bounds check, so values must cover every register number the map names.
std::int32_t valueAt(RegisterValues values, int reg) {
    return values[static_cast<std::size_t>(reg)];
}

}  // namespace

ChannelCurve channelCurve(RegisterValues values, int slot) {
    const ChannelRegisterRow& map = CHANNEL_REGISTER_MAP[static_cast<std::size_t>(slot)];
    ChannelCurve out;
    // EQ band k fills curve position FIRST_EQ_BAND + k as a peaking band; the crossover
    // frequencies go to HP_BAND and LP_BAND, and the codes are kept beside the curve.
    for (int k = 0; k < response::EQ_BAND_COUNT; ++k) {
        const std::size_t band = static_cast<std::size_t>(response::FIRST_EQ_BAND + k);
        out.curve.frequencyHz[band] =
            decodeFrequency(valueAt(values, map[bandEntry(k, BandField::Frequency)]));
        out.curve.q[band] = decodeQ(valueAt(values, map[bandEntry(k, BandField::Q)]));
        out.curve.gainDb[band] = decodeGain(valueAt(values, map[bandEntry(k, BandField::Gain)]));
        out.curve.type[band] = response::PEAKING_TYPE;
    }
    out.curve.frequencyHz[response::HP_BAND] =
        decodeFrequency(valueAt(values, map[ENTRY_HIGH_PASS_FREQUENCY]));
    out.curve.frequencyHz[response::LP_BAND] =
        decodeFrequency(valueAt(values, map[ENTRY_LOW_PASS_FREQUENCY]));
    out.highPassCode = valueAt(values, map[ENTRY_HIGH_PASS_CODE]);
    out.lowPassCode = valueAt(values, map[ENTRY_LOW_PASS_CODE]);
    return out;
}

std::vector<RegisterWrite> fitRegisters(const ChannelFit& fit, int slot) {
    const ChannelRegisterRow& map = CHANNEL_REGISTER_MAP[static_cast<std::size_t>(slot)];
    const auto& defaults = registerDefaults();
    std::vector<RegisterWrite> writes;
    // Every band of the slot gets four writes, so bands left over from an earlier tune are reset.
    // Band k takes fit.bands[k] when there is one and the register defaults otherwise; Kind is
    // written at its default in both cases.
    for (int k = 0; k < response::EQ_BAND_COUNT; ++k) {
        for (BandField field :
             {BandField::Kind, BandField::Frequency, BandField::Gain, BandField::Q}) {
            const int entry = bandEntry(k, field);
            std::int32_t value = defaults[static_cast<std::size_t>(map[entry])];
            if (k < static_cast<int>(fit.bands.size())) {
                const ProcessorBand& b = fit.bands[static_cast<std::size_t>(k)];
                if (field == BandField::Frequency) value = encodeFrequency(b.frequencyHz);
                if (field == BandField::Gain) value = encodeGain(b.gainDb());
                if (field == BandField::Q) value = encodeQ(b.q);
            }
            writes.push_back({map[entry], value});
        }
    }
    // A crossover the fit did not take is not written, so the slot keeps whatever crossover it
    // had.
    if (fit.highPass) {
        writes.push_back({map[ENTRY_HIGH_PASS_CODE], fit.highPass->code});
        writes.push_back(
            {map[ENTRY_HIGH_PASS_FREQUENCY], encodeFrequency(fit.highPass->frequencyHz)});
    }
    if (fit.lowPass) {
        writes.push_back({map[ENTRY_LOW_PASS_CODE], fit.lowPass->code});
        writes.push_back(
            {map[ENTRY_LOW_PASS_FREQUENCY], encodeFrequency(fit.lowPass->frequencyHz)});
    }
    return writes;
}

RegisterWrite volumeRegister(RegisterValues values, int slot, double levelDb) {
    const ChannelRegisterRow& map = CHANNEL_REGISTER_MAP[static_cast<std::size_t>(slot)];
    // The current volume register is decoded only to keep its phase setting in the new value.
    const ChannelVolume now = decodeChannelVolume(valueAt(values, map[ENTRY_VOLUME]));
    // Rounds to whole dB and then clamps; with the −60..0 range, −72.6 becomes −60 and 2 becomes
    // 0.
    const double level =
        std::clamp(std::round(levelDb), double(VOLUME_MIN_DB), double(VOLUME_MAX_DB));
    return {map[ENTRY_VOLUME], encodeChannelVolume(level, now.phaseFirst)};
}

}  // namespace tq370::tuning
