#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "response/math/curve_params.h"
#include "tuning/band_fit.h"
#include "tuning/register_write.h"

// One output channel's filters read from, and written to, a full set of register values
// (a preset's, or the processor's after a read-back).
namespace tq370::tuning {

struct ChannelCurve {
    response::CurveParams curve;
    int highPassCode = 0;
    int lowPassCode = 0;
};

// The curve of slot 0..11 as the response scope draws it.
ChannelCurve channelCurve(RegisterValues values, int slot);

// The registers that put a fit into slot: its bands in bands 1..n, the other bands back
// to their defaults (flat), the crossovers the fit took (code and frequency).
std::vector<RegisterWrite> fitRegisters(const ChannelFit& fit, int slot);

// The channel volume of slot at levelDb (rounded to whole dB, −60..0), its phase kept.
RegisterWrite volumeRegister(RegisterValues values, int slot, double levelDb);

}  // namespace tq370::tuning
