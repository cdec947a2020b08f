/*
 * Tests readFilterList and its two number parsers on the text of parametric EQ exports. The cases
 * cover single lines, one for each filter type and each refusal, and whole fixture files. The
 * files test format detection, a measurement export's trailer, decimal commas with bandwidths, and
 * channel sections with preamps and a graphic EQ. Each line becomes either an ImportedFilter or an
 * UnusedLine with a reason. Reasons are matched by substring, so only the quoted fragment is
 * fixed.
 */
#include "tuning/filter_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tq370::tuning {
namespace {

std::string fixture(const std::string& name) {
    // Reads the whole fixture in binary mode from the TUNING_FIXTURES folder, so line endings
    // reach the parser unchanged.
    std::ifstream in(std::string(TUNING_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct NumberCase {
    const char* text;
    std::optional<double> number;     // parseListNumber
    std::optional<double> frequency;  // parseListFrequency
};

TEST(FilterListNumbers, DecimalCommasThousandsAndNoBreakSpaces) {
    // A '.' followed by exactly three digits is a thousands separator only for frequencies:
    // "8.000" is 8 as a number but 8000 Hz as a frequency. "1.234,5" uses '.' for thousands and
    // ',' as the decimal mark. The UTF-8 no-break space in "1 000" separates thousands. Empty
    // text, letters, two dots, inf and nan give no value.
    const NumberCase cases[] = {
        {"12.5", 12.5, 12.5},
        {"1,5", 1.5, 1.5},
        {"1.234,5", 1234.5, 1234.5},
        {"8.000", 8.0, 8000.0},  // the thousands rule applies to frequencies only
        {"20.000", 20.0, 20000.0},
        {"145.5", 145.5, 145.5},  // four characters: not the rule
        {"53.90", 53.9, 53.9},    // '.' third from the end
        {"1e3", 1000.0, 1000.0},
        {"1\xc2\xa0"
         "000",
         1000.0, 1000.0},
        {"+3", 3.0, 3.0},
        {"-7,50", -7.5, -7.5},
        {"", std::nullopt, std::nullopt},
        {"x", std::nullopt, std::nullopt},
        {"1.0.0", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Both parsers return optionals, so a refusal must be exactly nullopt, and a value must
        // match exactly.
        EXPECT_EQ(parseListNumber(c.text), c.number);
        EXPECT_EQ(parseListFrequency(c.text), c.frequency);
    }
}

struct LineCase {
    const char* line;
    std::optional<FilterShape> shape;  // nullopt: the line is unused
    double frequencyHz = 0;
    double gainDb = 0;
    double q = 0;
    double slope = 0;
    const char* reason = "";  // part of the reason when unused
};

// One line as an EQ configuration text holds it.
TEST(FilterListLines, EveryTypeAndWhatIsRefused) {
    // Lines without a Q get a default: HP and BP lines get 1/√2 (about 0.7071), and notches get
    // 30.
    const double butter = 1 / std::sqrt(2.0);
    // Worked shelf cases: in "HS Fc 8.000" the thousands rule makes 8000 Hz, and 3 dB / (2 · 10.8)
    // is 0.139 octaves up, giving 8808.45 Hz. "LS 6dB" is first order with a 6 dB/oct slope: 6 /
    // 12 is half an octave down from 200 Hz, giving 141.42 Hz. "HS 12dB" has slope 1: 6 / 24 is a
    // quarter octave up, giving 1189.2 Hz. LSC and HSC name the centre, so their frequency is
    // kept. "BW Oct 0.167" becomes Q 8.634.
    const LineCase cases[] = {
        {"Filter  1: ON  PK       Fc     50 Hz   Gain  -3.0 dB  Q 10.00", FilterShape::Peaking, 50,
         -3, 10},
        {"Filter  2: ON  PEQ      Fc     100 Hz  Gain   1.0 dB  BW Oct 0.167", FilterShape::Peaking,
         100, 1, 8.634},
        {"Filter 2: ON Modal Fc 89.40 Hz Gain -4.00 dB Q 6.197 T60 target 300 ms",
         FilterShape::Peaking, 89.4, -4, 6.197},
        {"Filter: ON  HP       Fc     30 Hz", FilterShape::HighPass, 30, 0, butter},
        {"Filter  2: ON  LPQ      Fc     10000 Hz  Q  0.400", FilterShape::LowPass, 10000, 0, 0.4},
        {"Filter 7: ON LP Q Fc 100.0 Hz Q 0.707", FilterShape::LowPass, 100, 0, 0.707},
        {"Filter 5: ON LP1 Fc 300.0 Hz", FilterShape::LowPass1, 300},
        {"Filter: ON  NO       Fc     50 Hz", FilterShape::Notch, 50, 0, 30},
        {"Filter 17: ON Notch Fc 800.0 Hz", FilterShape::Notch, 800, 0, 30},
        {"Filter 3: ON BP Fc 500 Hz", FilterShape::BandPass, 500, 0, butter},
        // A corner shelf's centre lies |G| / (2 · slope) octaves further in: slope 0.9 is
        // 10.8 dB/oct, so 5 dB moves 300 Hz down by 0.2315 octaves.
        {"Filter  1: ON  LS       Fc     300 Hz  Gain   5.0 dB", FilterShape::LowShelf, 255.53, 5,
         0, 0.9},
        {"Filter 1: ON HS Fc 8.000 Hz Gain 3 dB", FilterShape::HighShelf, 8808.45, 3, 0, 0.9},
        {"Filter 11: ON LS 6dB Fc 200.0 Hz Gain 6.00 dB", FilterShape::LowShelf1, 141.42, 6},
        {"Filter 12: ON HS 12dB Fc 1000 Hz Gain -6 dB", FilterShape::HighShelf, 1189.2, -6, 0, 1},
        {"Filter 1: ON LSC 10.8 dB Fc 100 Hz Gain 6 dB", FilterShape::LowShelf, 100, 6, 0, 0.9},
        {"Filter 1: ON HSC Fc 10000 Hz Gain 1.8 dB Q 0.70", FilterShape::HighShelf, 10000, 1.8,
         0.7},
        {"Filter 1: ON PK Fc 1000,5 H z Gain 1,0 dB Q 2,0", FilterShape::Peaking, 1000.5, 1, 2},
        {"Filter 1: OFF PK Fc 50 Hz Gain -3 dB Q 1", std::nullopt, 0, 0, 0, 0, "OFF"},
        {"Filter 1: ON None", std::nullopt, 0, 0, 0, 0, "type None"},
        {"Filter 8: ON All pass Fc 100.0 Hz Q 0.707", std::nullopt, 0, 0, 0, 0, "all-pass"},
        {"Filter 9: ON L-T Fc 50.00 Hz Q 1.20 Fp 30 Qp 0.50", std::nullopt, 0, 0, 0, 0,
         "unknown filter type 'L-T'"},
        {"Filter 1: ON PK Fc 50 Hz Gain -3 dB", std::nullopt, 0, 0, 0, 0, "needs a Q"},
        {"Filter 1: ON PK Fc 30000 Hz Gain 1 dB Q 1", std::nullopt, 0, 0, 0, 0, "outside"},
        {"Filter 1: ON PK Fc 1000 Hz Gain 1 dB Q 0", std::nullopt, 0, 0, 0, 0, "not positive"},
        // A corner near the top whose centre would lie past 24 kHz (found by fuzzing).
        {"Filter 2: ON HS Fc 20000 Hz Gain 12 dB", std::nullopt, 0, 0, 0, 0, "shelf's centre"},
        {"Filter 1: ON PK Fc 1000 Hz Gain 99 dB Q 1", std::nullopt, 0, 0, 0, 0, "beyond"},
        {"Filter 1: ON PK Fc 1000 Hz Gain x dB Q 1", std::nullopt, 0, 0, 0, 0, "Gain without"},
        {"Filter 1: ON PK Fc 1000 Hz Gain 1 dB Q 1 Width 3", std::nullopt, 0, 0, 0, 0,
         "unexpected 'Width'"},
        {"Filter 1: ON LSC 40 dB Fc 100 Hz Gain 6 dB", std::nullopt, 0, 0, 0, 0, "shelf slope"},
        {"Filter 1 ON PK Fc 50 Hz Gain 1 dB Q 1", std::nullopt, 0, 0, 0, 0, "not a command"},
        {"Preamp: loud", std::nullopt, 0, 0, 0, 0, "Preamp without"},
        {"Include: other.txt", std::nullopt, 0, 0, 0, 0, "unknown command 'Include'"},
        {"Channel", std::nullopt, 0, 0, 0, 0, "not a command"},
        {"GraphicEQ: 25 6; 40", std::nullopt, 0, 0, 0, 0, "GraphicEQ nodes"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const FilterList list = readFilterList(std::string("\n") + c.line + "\n");
        if (!c.shape) {
            EXPECT_TRUE(list.filters.empty());
            ASSERT_EQ(list.unused.size(), 1u);
            EXPECT_EQ(list.unused[0].line, 2);
            EXPECT_NE(list.unused[0].reason.find(c.reason), std::string::npos)
                << list.unused[0].reason;
            continue;
        }
        // On failure, prints the reason the line was refused, if any.
        ASSERT_EQ(list.filters.size(), 1u) << (list.unused.empty() ? "" : list.unused[0].reason);
        const ImportedFilter& f = list.filters[0];
        EXPECT_EQ(f.shape, *c.shape);
        // A tolerance of 0.05 Hz lets shifted shelf centres be listed to two decimals.
        EXPECT_NEAR(f.frequencyHz, c.frequencyHz, 0.05);
        EXPECT_NEAR(f.gainDb, c.gainDb, 1e-9);
        EXPECT_NEAR(f.q, c.q, 0.001);
        EXPECT_NEAR(f.slope, c.slope, 1e-9);
        EXPECT_EQ(f.line, 2);
    }
}

TEST(FilterListFormats, DetectedFromTheContent) {
    // Each fixture's format is detected from its content alone.
    EXPECT_EQ(readFilterList(fixture("autoeq_parametric.txt")).format, FilterListFormat::AutoEq);
    EXPECT_EQ(readFilterList(fixture("rew_generic_v5.txt")).format,
              FilterListFormat::FilterSettings);
    EXPECT_EQ(readFilterList(fixture("rew_fbq2496_decimal_comma.txt")).format,
              FilterListFormat::FilterSettings);
    EXPECT_EQ(readFilterList(fixture("apo_config.txt")).format, FilterListFormat::EqConfiguration);
}

// Auto-EQ files wrote centre shelves as LS/HS with a Q; elsewhere LS/HS name a corner.
TEST(FilterListFormats, AnAutoEqShelfKeepsItsCentre) {
    const char* line = "Filter 1: ON LS Fc 105 Hz Gain 6.3 dB Q 0.70\n";
    // A bare LS line with a Q is read as Auto-EQ, so 105 Hz stays the centre. With a Preamp line
    // first, the same line is an EQ configuration: LS names a corner there, and the centre moves
    // below 100 Hz.
    const FilterList autoEq = readFilterList(line);
    ASSERT_EQ(autoEq.format, FilterListFormat::AutoEq);
    ASSERT_EQ(autoEq.filters.size(), 1u);
    EXPECT_DOUBLE_EQ(autoEq.filters[0].frequencyHz, 105);

    const FilterList config = readFilterList(
        std::string("Preamp: -3 dB\nFilter  1: ON  LS Fc 105 Hz Gain 6.3 dB Q 0.70\n"));
    ASSERT_EQ(config.format, FilterListFormat::EqConfiguration);
    ASSERT_EQ(config.filters.size(), 1u);
    EXPECT_LT(config.filters[0].frequencyHz, 100);
}

TEST(FilterListFormats, AMeasurementExportStopsAtItsTrailer) {
    const FilterList list = readFilterList(fixture("rew_generic_v5.txt"));
    // PK, Modal, HP, PK, LS Q, Notch, PK; the all-pass, L-T and OFF lines are reported.
    ASSERT_EQ(list.filters.size(), 7u);
    EXPECT_EQ(list.filters[2].shape, FilterShape::HighPass);
    EXPECT_EQ(list.filters[4].shape, FilterShape::LowShelf);
    EXPECT_DOUBLE_EQ(list.filters[4].q, 0.707);
    // Returns an empty string for a line with no reason, so the find checks below fail for it.
    auto reasonOf = [&](int line) -> std::string {
        for (const UnusedLine& u : list.unused) {
            if (u.line == line) return u.reason;
        }
        return "";
    };
    EXPECT_NE(reasonOf(1).find("header"), std::string::npos);
    EXPECT_NE(reasonOf(17).find("all-pass"), std::string::npos);
    EXPECT_NE(reasonOf(19).find("OFF"), std::string::npos);
    EXPECT_NE(reasonOf(20).find("repeats filter number 1"), std::string::npos);
    EXPECT_NE(reasonOf(22).find("after the repeated filter numbers"), std::string::npos);
}

TEST(FilterListFormats, ADecimalCommaExportWithBandwidths) {
    const FilterList list = readFilterList(fixture("rew_fbq2496_decimal_comma.txt"));
    ASSERT_EQ(list.filters.size(), 4u);
    const double hz[] = {63, 1234.5, 8000, 12500};
    const double gain[] = {-7.5, 3, -2, 1.5};
    // Each bandwidth is converted by the same qFromBandwidth the reader uses, which allows the
    // tight tolerance.
    const double octaves[] = {0.25, 0.5, 1, 0.3333};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(list.filters[i].frequencyHz, hz[i], 1e-9);
        EXPECT_NEAR(list.filters[i].gainDb, gain[i], 1e-9);
        EXPECT_NEAR(list.filters[i].q, qFromBandwidth(octaves[i], hz[i]), 1e-9);
    }
    // At low frequencies a bandwidth of one octave is Q 1.414; near Nyquist the section
    // must be wider (a lower Q) to keep that bandwidth after the bilinear warping.
    EXPECT_NEAR(qFromBandwidth(1, 100), 1.4142, 0.001);
    EXPECT_NEAR(qFromBandwidth(1, 12000), 0.8746, 0.001);
}

TEST(FilterListChannels, SectionsPreampsAndTheGraphicEq) {
    const std::string text = fixture("apo_config.txt");
    // With no channel named, the first section is read, which is L here.
    const FilterList left = readFilterList(text);  // the first section: L
    EXPECT_TRUE(left.hasPreamp);
    EXPECT_DOUBLE_EQ(left.preampDb, -7.5);
    ASSERT_EQ(left.filters.size(), 4u);  // PK 50, PEQ 100, LS 300, PK 1000 (after "all")
    EXPECT_EQ(left.filters[2].shape, FilterShape::LowShelf);
    EXPECT_DOUBLE_EQ(left.filters[3].frequencyHz, 1000);
    EXPECT_EQ(left.graphicEq.size(), 9u);
    EXPECT_DOUBLE_EQ(left.graphicEq[3].gainDb, 1.5);
    int otherChannel = 0;
    // Lines for another channel are reported with the channel they were for; three such lines in
    // this fixture belong to channel 2, C.
    for (const UnusedLine& u : left.unused) {
        if (u.reason.find("for channel 2 C, not L") != std::string::npos) ++otherChannel;
    }
    EXPECT_EQ(otherChannel, 3);

    // A section can be chosen by its number or its name: "2" and "C" select the same one.
    for (const char* name : {"2", "C"}) {
        const FilterList centre = readFilterList(text, name);
        EXPECT_DOUBLE_EQ(centre.preampDb, -6);
        ASSERT_EQ(centre.filters.size(), 6u) << name;
        EXPECT_EQ(centre.filters[2].shape, FilterShape::HighPass);
        EXPECT_EQ(centre.filters[4].shape, FilterShape::Notch);
    }
    const FilterList right = readFilterList(text, "R");
    EXPECT_EQ(right.filters.size(), 3u);
}

}  // namespace
}  // namespace tq370::tuning
