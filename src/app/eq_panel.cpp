/*
 * Builds the EQ panel's controls, places them, and moves values between the controls, the
 * registers and the response scope. Every control gets a fixed id plus its band, button, box,
 * combo or slot index, so notifications can be routed back by id range. layoutPanel must run
 * before painting, because paintEvent and the band label fonts read the stored scale, and its
 * first call also initialises the scope's curves. encodeItem turns the current controls into a
 * register value. showItem and loadChannel go the other way: they update a scope curve for any
 * slot, but change the controls only for currentSlot_.
 */
#include "app/eq_panel.h"

#include <QPainter>

#include <algorithm>

#include "controls/artwork.h"
#include "controls/caption_layout.h"
#include "controls/font_faces.h"
#include "params/param_item.h"
#include "params/register_access.h"
#include "response/scope_rules.h"
#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {

using namespace eq_panel;

namespace {

// Face of the band number labels; styleBandMarks applies it with BAND_LABEL, or with
// BAND_LABEL_HIGHLIGHT for the highlighted band.
const QString BAND_FACE = QStringLiteral("Arial Bold");
// Caption colours: labels use CAPTION only, while buttons receive CAPTION and CAPTION_ON as their
// two text colours.
const QColor CAPTION(0xd8, 0xdc, 0xe2);
const QColor CAPTION_ON(0xff, 0xff, 0xff);
const QColor BAND_LABEL(186, 194, 208);
const QColor BAND_LABEL_HIGHLIGHT(255, 0, 0);
// Fill and edge of the rounded fields that paintEvent draws over LEFT_COLUMN and BAND_TABLE.
const QColor SECTION_FILL(0x24, 0x28, 0x2d);
const QColor SECTION_EDGE(0x3a, 0x40, 0x48);
// Fill and edge of the car outline drawn over CAR_BODY.
const QColor CAR_FILL(0x2b, 0x30, 0x37);
const QColor CAR_EDGE(0x5a, 0x62, 0x6d);

// Font sizes in pixels at scale 1.
constexpr double FONT_LABEL = 12;
constexpr double FONT_BAND_LABEL = 12;
// Buttons up to BUTTON_GRAPHIC in index order use the larger button font and the rest the smaller
// one; layoutPanel multiplies both by the scale factor.
constexpr double FONT_BUTTON = 13;
constexpr double FONT_SMALL_BUTTON = 12;
// Pixel size for the crossover and volume boxes, which use UI_FACE rather than NUMBER_FACE.
constexpr int BOX_FONT = 12;
// The band and delay boxes are narrow: their numbers ("20200", "20.000") need a smaller
// face and the whole box (their frame has the box's own colour and shows nothing).
const QString NUMBER_FACE = QStringLiteral("Arial");
constexpr int NARROW_BOX_FONT = 11;

// Areas of the panel's background (design pixels): the left column of settings, the
// band table under the scope, and the car behind the channel selector.
constexpr DesignRect LEFT_COLUMN = {4, 6, 226, 562};
constexpr DesignRect BAND_TABLE = {230, 322, 1272, 562};
constexpr DesignRect CAR_BODY = {50, 252, 180, 482};

// Looks up a string-table entry and decodes it as UTF-8; relabel uses it to refresh every caption.
QString entryText(int entry) {
    return QString::fromUtf8(text(entry));
}

// The lamp strip's first frame is grey and its second lit; the band and unit buttons show
// their first state (a sounding band, the chosen unit) with the lit lamp.
QImage litInFirstState(const QImage& lamps) {
    // The strip holds four frames side by side. Only the first two are exchanged; the last two
    // keep their places.
    constexpr int LAMP_FRAMES = 4;
    // The copy is painted on while the original lamps stays the read source, so the two frames can
    // be exchanged without a temporary buffer.
    QImage swapped = lamps.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Integer division: a 102-pixel strip gives 25-pixel frames, and the 2 leftover columns on the
    // right keep their original pixels.
    const int frame = lamps.width() / LAMP_FRAMES;
    QPainter painter(&swapped);
    // Source mode replaces pixels, alpha included, instead of blending the moved frame over the
    // one already there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The original's second frame goes to the first place, then its first frame goes to the second
    // place.
    painter.drawImage(0, 0, lamps, frame, 0, frame, lamps.height());
    painter.drawImage(frame, 0, lamps, 0, 0, frame, lamps.height());
    return swapped;
}

}  // namespace

// createControls builds every widget before relabel, which needs them all to set texts and fill
// the family combos; geometry waits for layoutPanel.
EqPanel::EqPanel(MessageWindow* mainWindow, const RegisterAccess& registers, ChannelLinks& links,
                 MessageBoxes& boxes)
    : MessageWindow(mainWindow), registers_(registers), links_(links), boxes_(boxes) {
    // Qt paints no background for the panel, so paintEvent draws only its own fields.
    setAttribute(Qt::WA_NoSystemBackground);
    createControls();
    relabel();
}

void EqPanel::createControls() {
    // The scope's key events go through this panel like the edit fields, so Tab and the arrow keys
    // can move between items.
    scope_ = new response::ResponseScope(this, ID_SCOPE);
    watchKeys(*scope_);
    createBands();
    createLeftSide();
    createChannelSelector();
}

// For band k, every control gets id base + k and notify index k; handleNotification turns a
// message back into the band by subtracting the base.
void EqPanel::createBands() {
    for (int k = 0; k < BANDS; ++k) {
        auto* label = new StyledLabel(this);
        label->setHost(this);
        label->setLabelText(QString::number(k + 1));
        bandLabels_[at(k)] = label;

        // Builds one unframed value box for band k, registers its edit field for key navigation
        // and stores it in the given array. It returns the box so a starting value can be chained
        // onto the call.
        auto box = [this, k](int id, const ValueFormat& format, std::array<ValueBox*, BANDS>& to) {
            auto* b = new ValueBox(this, id + k);
            b->setFormat(format);
            b->setNotifyIndex(k);
            b->setFramed(false);
            watchKeys(b->editField());
            to[at(k)] = b;
            return b;
        };
        // The frequency box starts at the band's ISO frequency, set as a real value; the Q box
        // below starts at position Q_INDEX_DEFAULT.
        box(ID_FREQUENCY_BOX,
            {ValueKind::Frequency, EQ_FREQ_INDEX_MIN, EQ_FREQ_INDEX_MAX, 1, "%0.0f"},
            frequencyBoxes_)
            ->setRealValue(ISO_BAND_FREQUENCIES[at(k)]);
        box(ID_Q_BOX, {ValueKind::Q, 0, Q_TABLE_DISTINCT, 1, "%0.2f"}, qBoxes_)
            ->setPosition(Q_INDEX_DEFAULT);
        // Gain boxes and sliders share the range -200..200 in tenths of a dB. setBandGain divides
        // a position by 10, so position 35 shows 3.5 dB on both the slider and the scope.
        box(ID_GAIN_BOX, {ValueKind::Gain, -200, 200, 10, "%0.1f"}, gainBoxes_)->setPosition(0);
        // Frequency and Q start read-only to match graphicMode_'s initial true value;
        // graphicModeToggled changes both together.
        frequencyBox(k).setEditable(false);
        qBox(k).setEditable(false);

        auto* slider = new ImageSlider(this, ID_GAIN_SLIDER + k);
        slider->setSliderStyle(STYLE_GAIN_SLIDER, this, IMAGE_GAIN_SLIDER);
        slider->setRange(-200, 200);
        slider->setValueScale(10);
        slider->setNotifyIndex(k);
        slider->setSliderValue(0);
        gainSliders_[at(k)] = slider;

        // The band's on/off lamp has its lit frame first, so a sounding band shows as TOGGLE_OFF.
        // It starts in TOGGLE_ON until refreshBandStates sets it from the gain store.
        auto* button = new ImageButton(this, ID_BAND_BUTTON + k, k);
        const DesignRectF r = bandButtonRect(k);
        // The design rectangle holds floating values and is truncated to whole pixels for this
        // first size; layoutPanel later sets the scaled geometry.
        button->resize(static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
        button->setButtonImage(litInFirstState(loadArtwork(IMAGE_LAMP)), this);
        button->setButtonCheck(ImageButton::TOGGLE_ON);
        bandButtons_[at(k)] = button;
    }
    // Column headings get their texts in relabel and their geometry and style in layoutPanel.
    for (int i = 0; i < COLUMN_LABEL_COUNT; ++i) {
        columnLabels_[at(i)] = new StyledLabel(this);
        columnLabels_[at(i)]->setHost(this);
    }
}

void EqPanel::createLeftSide() {
    // IMAGES and STATES are indexed by button index and must hold exactly BUTTON_COUNT entries in
    // that order.
    constexpr int IMAGES[BUTTON_COUNT] = {
        IMAGE_PANEL_BUTTON, IMAGE_PANEL_BUTTON, IMAGE_PANEL_BUTTON, IMAGE_PHASE, IMAGE_LAMP,
        IMAGE_LAMP,         IMAGE_LAMP,         IMAGE_LINK,         IMAGE_LINK};
    constexpr ImageButton::Check STATES[BUTTON_COUNT] = {
        ImageButton::TOGGLE_OFF, ImageButton::TOGGLE_ON,  ImageButton::TOGGLE_OFF,
        ImageButton::TOGGLE_OFF, ImageButton::TOGGLE_OFF, ImageButton::TOGGLE_ON,
        ImageButton::TOGGLE_ON,  ImageButton::TOGGLE_OFF, ImageButton::TOGGLE_OFF};
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const DesignRect& r = BUTTON_RECTS[at(i)];
        auto* button = new ImageButton(this, ID_BUTTON + i, i);
        button->resize(r.right - r.left, r.bottom - r.top);
        // Only the delay unit buttons, from BUTTON_UNIT_MS to BUTTON_UNIT_INCH, take the swapped
        // lamp, so the chosen unit, in TOGGLE_OFF, looks lit. The other buttons load their artwork
        // by id as it is.
        const bool unit = i >= BUTTON_UNIT_MS && i <= BUTTON_UNIT_INCH;
        if (unit) {
            button->setButtonImage(litInFirstState(loadArtwork(IMAGES[i])), this);
        } else {
            button->setButtonImage(IMAGES[i], this);
        }
        button->setButtonCheck(STATES[i]);
        buttons_[at(i)] = button;
    }
    for (int i = 0; i < LABEL_COUNT; ++i) {
        labels_[at(i)] = new StyledLabel(this);
        labels_[at(i)]->setHost(this);
    }

    // Level positions run from -300 to 60 with scale 10, so -30 dBu sits at position -300, the
    // bottom of its range.
    const ValueFormat corner{ValueKind::Frequency, CROSSOVER_FREQ_INDEX_MIN,
                             CROSSOVER_FREQ_INDEX_MAX, 1, "%0.0f"};
    const ValueFormat formats[CROSSOVER_BOX_COUNT] = {
        corner,
        corner,
        {ValueKind::Level, -300, 60, 10, "%0.1f dBu"},
        {ValueKind::Attack, 0, ATTACK_TABLE_SIZE - 1, 1, "%0.1fms"},
    };
    // Real starting values in box order: high-pass 19.7 Hz, low-pass 20600 Hz, limiter level -30
    // dBu and attack 0.3 ms.
    constexpr double INITIAL[CROSSOVER_BOX_COUNT] = {19.7, 20600, -30, 0.3};
    for (int b = 0; b < CROSSOVER_BOX_COUNT; ++b) {
        auto* box = new ValueBox(this, ID_CROSSOVER_BOX + b);
        box->setFormat(formats[b]);
        box->setNotifyIndex(b);
        box->setRealValue(INITIAL[b]);
        watchKeys(box->editField());
        crossoverBoxes_[at(b)] = box;
    }
    for (int t = 0; t < COMBO_COUNT; ++t) {
        auto* combo = new StyledComboBox(this, ID_COMBO + t);
        combo->setComboStyle(this);
        combo->setNotifyIndex(t);
        // Each combo's list is watched too, so Tab and the arrow keys leave it by item navigation.
        watchKeys(combo->list());
        combos_[at(t)] = combo;
    }
    // The family combos are filled here, and all combos are then set to index 0 below. Their
    // starting index is therefore 0, whatever displayedIndex gave on the empty list.
    fillFamilyCombos();
    for (int t : {COMBO_HIGH_PASS_SLOPE, COMBO_LOW_PASS_SLOPE}) {
        for (const char* slope : FILTER_SLOPE_TEXTS) combo(t).addItem(QString::fromUtf8(slope));
    }
    for (const char* release : RELEASE_TEXTS) combo(COMBO_RELEASE).addItem(release);
    for (StyledComboBox* c : combos_) c->setComboIndex(0);

    // The volume box and slider share VOLUME_MIN_DB..VOLUME_MAX_DB with value scale 1, so a slider
    // value is in whole dB and volumeSliderMoved hands it to the box unchanged.
    volumeLabel_ = new StyledLabel(this);
    volumeLabel_->setHost(this);
    volumeBox_ = new ValueBox(this, ID_VOLUME_BOX);
    volumeBox_->setFormat({ValueKind::Volume, VOLUME_MIN_DB, VOLUME_MAX_DB, 1, "%0.0fdB"});
    volumeBox_->setRealValue(0);
    volumeSlider_ = new ImageSlider(this, ID_VOLUME_SLIDER);
    volumeSlider_->setSliderStyle(STYLE_VOLUME_SLIDER, this, IMAGE_VOLUME_SLIDER);
    volumeSlider_->setVertical(false);
    volumeSlider_->setRange(VOLUME_MIN_DB, VOLUME_MAX_DB);
    volumeSlider_->setValueScale(1);
    volumeSlider_->setSliderValue(0);
}

// One channel button and one delay box per slot, each with its id offset by the slot; slot 0
// starts selected to match currentSlot_'s initial 0.
void EqPanel::createChannelSelector() {
    for (int s = 0; s < CHANNEL_COUNT; ++s) {
        const DesignRect r = channelButtonRect(s);
        auto* button = new ImageButton(this, ID_CHANNEL_BUTTON + s, s);
        button->resize(r.right - r.left, r.bottom - r.top);
        button->setButtonImage(channelButtonImage(s), this);
        button->setButtonCheck(s == 0 ? ImageButton::TOGGLE_ON : ImageButton::TOGGLE_OFF);
        button->setToolTip(QStringLiteral("CH%1").arg(s + 1));
        channelButtons_[at(s)] = button;

        auto* box = new ValueBox(this, ID_DELAY_BOX + s);
        // Delay positions run from 0 to DELAY_MAX_SAMPLES. The kind starts as milliseconds, and
        // chooseUnit changes only the kind.
        box->setFormat({ValueKind::DelayMs, 0, DELAY_MAX_SAMPLES, 1, "%0.3f"});
        box->setNotifyIndex(s);
        box->setFramed(false);
        box->setPosition(0);
        delayBoxes_[at(s)] = box;
    }
}

// The panel filters each watched widget's events. eventFilter turns Tab, Backtab and the left and
// right arrows into item navigation and passes everything else on.
void EqPanel::watchKeys(QWidget& widget) {
    widget.installEventFilter(this);
}

// Rebuilds both family lists in the current texts and keeps each list's displayed index, so
// relabel can switch languages without changing the chosen family.
void EqPanel::fillFamilyCombos() {
    for (int t : {COMBO_HIGH_PASS_FAMILY, COMBO_LOW_PASS_FAMILY}) {
        StyledComboBox& c = combo(t);
        const int shown = c.displayedIndex();
        c.clearItems();
        // The item order is the family index that crossoverChoice reads and showItem sets.
        for (int entry : {TXT_BUTTERWORTH, TXT_BESSEL, TXT_LINKWITZ}) {
            c.addItem(QString::fromUtf8(text(entry)));
        }
        c.setComboIndex(shown);
    }
}

// Must run before the first paint, because scale_ feeds paintEvent and styleBandMarks; the first
// call also initialises the scope's curves.
void EqPanel::layoutPanel(const Scale& scale) {
    // Stored first because styleBandMarks, called below, reads scale_.s.
    scale_ = scale;
    const double s = scale.s;
    const QRect scopeRect = scaledStretched(SCOPE_RECT, scale);
    scope_->setScale(s);
    scope_->setGeometry(scopeRect);
    // The guard stops a later layout from resetting curves that loadChannel has already filled.
    if (!scopeInitialised_) {
        // The current curve starts flat on the ISO bands with its high-pass off; loading
        // a channel then fills every curve from the registers.
        scopeInitialised_ = true;
        scope_->initialise();
        scope_->initCurves();
        for (int k = 0; k < BANDS; ++k) {
            scope_->setBandFrequency(0, k, ISO_BAND_FREQUENCIES[at(k)]);
            scope_->setBandQ(0, k, response::INITIAL_Q);
            scope_->setBandGain(0, k, 0);
        }
        scope_->setCrossoverFrequency(0, response::HP_BAND, 0);
        scope_->setCrossoverFrequency(0, response::LP_BAND, response::CROSSOVER_MAX_HZ);
        // The scope's frequency lock follows graphicMode_, the same flag that graphicModeToggled
        // later passes to it.
        scope_->setFrequencyLock(graphicMode_);
    }

    // Restyles the band labels for the new scale and keeps the highlighted band's colour.
    styleBandMarks();
    for (int k = 0; k < BANDS; ++k) {
        bandLabel(k).setGeometry(scaledStretched(bandLabelRect(k), scale));
        frequencyBox(k).setGeometry(scaledStretched(frequencyBoxRect(k), scale));
        qBox(k).setGeometry(scaledStretched(qBoxRect(k), scale));
        gainBox(k).setGeometry(scaledStretched(gainBoxRect(k), scale));
        // The three narrow band boxes get the smaller white number face; the crossover and volume
        // boxes below use BOX_FONT and UI_FACE.
        for (ValueBox* box : {&frequencyBox(k), &qBox(k), &gainBox(k)})
            box->setBoxFont(scaled(NARROW_BOX_FONT * s), Qt::white, NUMBER_FACE);
        gainSlider(k).setGeometry(scaledStretched(gainSliderRect(k), scale));
        bandButton(k).setGeometry(scaledStretched(bandButtonRect(k), scale));
    }
    for (int i = 0; i < COLUMN_LABEL_COUNT; ++i) {
        columnLabel(i).setGeometry(scaledStretched(COLUMN_LABEL_RECTS[at(i)], scale));
        columnLabel(i).setLabelStyle(FONT_LABEL * s, ALIGN_CENTRED_LINE, CAPTION, UI_FACE);
    }
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        button(i).setGeometry(scaledStretched(BUTTON_RECTS[at(i)], scale));
        const double font = i <= BUTTON_GRAPHIC ? FONT_BUTTON : FONT_SMALL_BUTTON;
        button(i).setButtonTextStyle(font * s, UI_FACE, CAPTION, CAPTION_ON, ALIGN_CENTRED_LINE);
    }
    for (int i = 0; i < LABEL_COUNT; ++i) {
        label(i).setGeometry(scaledStretched(LABEL_RECTS[at(i)], scale));
        label(i).setLabelStyle(FONT_LABEL * s, ALIGN_CENTRED_LINE, CAPTION, UI_FACE);
    }
    for (int b = 0; b < CROSSOVER_BOX_COUNT; ++b) {
        crossoverBox(b).setGeometry(scaledStretched(CROSSOVER_BOX_RECTS[at(b)], scale));
        crossoverBox(b).setBoxFont(scaled(BOX_FONT * s), Qt::white, UI_FACE);
    }
    for (int t = 0; t < COMBO_COUNT; ++t)
        combo(t).setGeometry(scaledStretched(COMBO_RECTS[at(t)], scale));
    volumeLabel_->setGeometry(scaledStretched(VOLUME_LABEL_RECT, scale));
    volumeLabel_->setLabelStyle(FONT_LABEL * s, ALIGN_CENTRED_LINE, CAPTION, UI_FACE);
    volumeBox_->setGeometry(scaledStretched(VOLUME_BOX_RECT, scale));
    volumeBox_->setBoxFont(scaled(BOX_FONT * s), Qt::white, UI_FACE);
    volumeSlider_->setGeometry(scaledStretched(VOLUME_SLIDER_RECT, scale));
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot) {
        channelButton(slot).setGeometry(scaledStretched(channelButtonRect(slot), scale));
        delayBox(slot).setGeometry(scaledStretched(delayBoxRect(slot), scale));
        delayBox(slot).setBoxFont(scaled(NARROW_BOX_FONT * s), Qt::white, NUMBER_FACE);
    }
    // A repaint is requested because the background fields drawn in paintEvent depend on scale_.
    update();
}

// Band items are contiguous runs of BANDS numbers, so the offset from a run's base picks the box:
// ITEM_BAND_Q + 3 reads qBoxes_[3]. Values come only from the controls of the current slot.
int EqPanel::encodeItem(int item) const {
    auto real = [](const ValueBox* box) { return box->getRealValue(); };
    if (item >= ITEM_BAND_FREQUENCY && item < ITEM_BAND_FREQUENCY + BANDS)
        return encodeFrequency(real(frequencyBoxes_[at(item - ITEM_BAND_FREQUENCY)]));
    if (item >= ITEM_BAND_Q && item < ITEM_BAND_Q + BANDS)
        return encodeQ(real(qBoxes_[at(item - ITEM_BAND_Q)]));
    if (item >= ITEM_BAND_GAIN && item < ITEM_BAND_GAIN + BANDS)
        return encodeGain(real(gainBoxes_[at(item - ITEM_BAND_GAIN)]));
    // Delay items use the box's integer position, the same number that showItem and the delay
    // dialog set, not its displayed real value.
    if (item >= ITEM_DELAY_FIRST && item <= ITEM_DELAY_LAST)
        return encodeDelay(delayBoxes_[at(item - ITEM_DELAY_FIRST)]->position());
    switch (item) {
        case ITEM_HIGH_PASS_FREQUENCY:
            return encodeFrequency(real(crossoverBoxes_[BOX_HIGH_PASS]));
        case ITEM_LOW_PASS_FREQUENCY:
            return encodeFrequency(real(crossoverBoxes_[BOX_LOW_PASS]));
        // When encodeFilterCode finds no code for the chosen slope and family, the item encodes as
        // 0.
        case ITEM_HIGH_PASS_CODE:
            return filterCode(false).value_or(0);
        case ITEM_LOW_PASS_CODE:
            return filterCode(true).value_or(0);
        case ITEM_LIMITER_LEVEL:
            return encodeLimiterLevel(real(crossoverBoxes_[BOX_LIMITER_LEVEL]));
        case ITEM_LIMITER_ATTACK:
            return encodeAttack(real(crossoverBoxes_[BOX_LIMITER_ATTACK]));
        case ITEM_LIMITER_RELEASE:
            return releaseCodeFromIndex(combos_[COMBO_RELEASE]->displayedIndex());
        // Level and phase share one value. The phase flag is true while the phase button is in its
        // first state, TOGGLE_OFF, which is the same mapping showItem decodes.
        case ITEM_VOLUME:
            return encodeChannelVolume(
                real(volumeBox_), buttons_[BUTTON_PHASE]->buttonCheck() == ImageButton::TOGGLE_OFF);
        default:
            return 0;
    }
}

// Reads the slope and family index of each side from what the four crossover combos display.
CrossoverChoice EqPanel::crossoverChoice() const {
    return {{combos_[COMBO_HIGH_PASS_SLOPE]->displayedIndex(),
             combos_[COMBO_HIGH_PASS_FAMILY]->displayedIndex()},
            {combos_[COMBO_LOW_PASS_SLOPE]->displayedIndex(),
             combos_[COMBO_LOW_PASS_FAMILY]->displayedIndex()}};
}

std::optional<int> EqPanel::filterCode(bool lowPass) const {
    const CrossoverChoice choice = crossoverChoice();
    return encodeFilterCode(lowPass ? choice.lowPass : choice.highPass, lowPass);
}

// Slots outside the valid range are ignored. Delay, band and crossover-frequency items update the
// scope curve of any slot; every later item changes only controls, so it is dropped unless slot is
// current.
void EqPanel::showItem(int item, int value, int slot) {
    if (!isSlot(slot)) return;
    const bool current = slot == currentSlot_;
    // Every slot has its own delay box, so the delay is shown whatever slot is current, and it
    // never reaches the scope.
    if (item >= ITEM_DELAY_FIRST && item <= ITEM_DELAY_LAST) {
        delayBox(item - ITEM_DELAY_FIRST).setPosition(decodeDelay(value));
        return;
    }
    if (item >= ITEM_BAND_FREQUENCY && item < ITEM_BAND_FREQUENCY + BANDS) {
        const int k = item - ITEM_BAND_FREQUENCY;
        scope_->setBandFrequency(slot, k, decodeFrequency(value));
        if (current) frequencyBox(k).setRealValue(decodeFrequency(value));
        return;
    }
    if (item >= ITEM_BAND_Q && item < ITEM_BAND_Q + BANDS) {
        const int k = item - ITEM_BAND_Q;
        scope_->setBandQ(slot, k, decodeQ(value));
        if (current) qBox(k).setRealValue(decodeQ(value));
        return;
    }
    if (item >= ITEM_BAND_GAIN && item < ITEM_BAND_GAIN + BANDS) {
        const int k = item - ITEM_BAND_GAIN;
        scope_->setBandGain(slot, k, decodeGain(value));
        // setBandGain works in tenths and also moves the slider and the current curve.
        // refreshBandStates then derives the band lamps and the pass button again from all gain
        // boxes.
        if (current) {
            setBandGain(k, decodeGainTenths(value));
            refreshBandStates();
        }
        return;
    }
    switch (item) {
        case ITEM_HIGH_PASS_FREQUENCY:
        case ITEM_LOW_PASS_FREQUENCY: {
            const bool low = item == ITEM_LOW_PASS_FREQUENCY;
            scope_->setCrossoverFrequency(slot, low ? response::LP_BAND : response::HP_BAND,
                                          decodeFrequency(value));
            if (current)
                crossoverBox(low ? BOX_LOW_PASS : BOX_HIGH_PASS)
                    .setRealValue(decodeFrequency(value));
            return;
        }
        default:
            break;
    }
    if (!current) return;
    switch (item) {
        case ITEM_HIGH_PASS_CODE:
        case ITEM_LOW_PASS_CODE: {
            // The scope takes every code, even one that applyFilterCode rejects; on a rejection
            // the combos keep what they show.
            scope_->setCrossoverCode(value);
            CrossoverChoice choice = crossoverChoice();
            if (!applyFilterCode(choice, value)) return;
            // The code itself tells which side it belongs to, so only that side's family and slope
            // combos change.
            const bool low = isLowPassCode(value);
            const FilterChoice& side = low ? choice.lowPass : choice.highPass;
            combo(low ? COMBO_LOW_PASS_FAMILY : COMBO_HIGH_PASS_FAMILY)
                .setComboIndex(side.familyIndex);
            combo(low ? COMBO_LOW_PASS_SLOPE : COMBO_HIGH_PASS_SLOPE)
                .setComboIndex(side.slopeIndex);
            return;
        }
        case ITEM_LIMITER_LEVEL:
            crossoverBox(BOX_LIMITER_LEVEL).setRealValue(decodeLimiterLevel(value));
            return;
        case ITEM_LIMITER_ATTACK:
            crossoverBox(BOX_LIMITER_ATTACK).setRealValue(decodeAttack(value));
            return;
        case ITEM_LIMITER_RELEASE:
            combo(COMBO_RELEASE).setComboIndex(releaseIndexFromCode(value));
            return;
        case ITEM_VOLUME: {
            // Volume and phase decode from one value. The slider gets the same whole-dB level as
            // the box, and the phase caption is then rewritten to match the button.
            const ChannelVolume volume = decodeChannelVolume(value);
            volumeBox_->setRealValue(volume.levelDb);
            volumeSlider_->setSliderValue(volume.levelDb);
            button(BUTTON_PHASE)
                .setButtonCheck(volume.phaseFirst ? ImageButton::TOGGLE_OFF
                                                  : ImageButton::TOGGLE_ON);
            showPhaseCaption();
            return;
        }
        default:
            return;
    }
}

void EqPanel::loadChannel(int slot) {
    if (!isSlot(slot)) return;
    // Set first so that showItem treats slot as current and fills the controls.
    currentSlot_ = slot;
    showChannelButtons(slot);
    const auto show = [this, slot](int item, int entry) {
        showItem(item, registers_.getRegister(CHANNEL_REGISTER_MAP[slot][entry]), slot);
    };
    // Each gain also refreshes the band states inside showItem; the explicit refresh below runs
    // once more after the volume is shown.
    for (int k = 0; k < BANDS; ++k) {
        show(ITEM_BAND_FREQUENCY + k, bandEntry(k, BandField::Frequency));
        show(ITEM_BAND_Q + k, bandEntry(k, BandField::Q));
        show(ITEM_BAND_GAIN + k, bandEntry(k, BandField::Gain));
    }
    show(ITEM_VOLUME, ENTRY_VOLUME);
    refreshBandStates();
    show(ITEM_HIGH_PASS_FREQUENCY, ENTRY_HIGH_PASS_FREQUENCY);
    show(ITEM_LOW_PASS_FREQUENCY, ENTRY_LOW_PASS_FREQUENCY);
    show(ITEM_HIGH_PASS_CODE, ENTRY_HIGH_PASS_CODE);
    show(ITEM_LOW_PASS_CODE, ENTRY_LOW_PASS_CODE);
    show(ITEM_LIMITER_LEVEL, ENTRY_LIMITER_LEVEL);
    show(ITEM_LIMITER_ATTACK, ENTRY_LIMITER_ATTACK);
    show(ITEM_LIMITER_RELEASE, ENTRY_LIMITER_RELEASE);

    // showItem touched only this slot's curve, so every channel's band and crossover values are
    // reloaded from the registers into the scope.
    scope_->selectCurve(slot);
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        const auto& map = CHANNEL_REGISTER_MAP[c];
        for (int k = 0; k < BANDS; ++k) {
            scope_->setBandFrequency(
                c, k,
                decodeFrequency(registers_.getRegister(map[bandEntry(k, BandField::Frequency)])));
            scope_->setBandQ(c, k,
                             decodeQ(registers_.getRegister(map[bandEntry(k, BandField::Q)])));
            scope_->setBandGain(
                c, k, decodeGain(registers_.getRegister(map[bandEntry(k, BandField::Gain)])));
        }
        scope_->setCrossoverFrequency(
            c, response::HP_BAND,
            decodeFrequency(registers_.getRegister(map[ENTRY_HIGH_PASS_FREQUENCY])));
        scope_->setCrossoverFrequency(
            c, response::LP_BAND,
            decodeFrequency(registers_.getRegister(map[ENTRY_LOW_PASS_FREQUENCY])));
    }
    // The link buttons follow links_: each one is lit when any group number is positive.
    showLinkStates();
}

// Runs from the constructor and on each caption change. The graphic and phase captions depend on
// their buttons' states, and the family combos are rebuilt with their indexes kept.
void EqPanel::relabel() {
    for (int i = 0; i < COLUMN_LABEL_COUNT; ++i)
        columnLabel(i).setLabelText(entryText(COLUMN_LABEL_TEXTS[at(i)]));
    for (int i = 0; i < LABEL_COUNT; ++i) label(i).setLabelText(entryText(LABEL_TEXTS[at(i)]));
    volumeLabel_->setLabelText(entryText(TXT_CHANNEL_VOLUME));
    button(BUTTON_RESET).setCaption(entryText(TXT_EQ_RESET));
    button(BUTTON_PASS).setCaption(entryText(TXT_EQ_BYPASS));
    button(BUTTON_LINK_PAIRS).setCaption(entryText(TXT_LINK_LEFT_RIGHT));
    button(BUTTON_LINK_DELAY).setCaption(entryText(TXT_LINK_DELAY));
    showGraphicCaption();
    showPhaseCaption();
    fillFamilyCombos();
}

void EqPanel::showPhaseCaption() {
    // TOGGLE_OFF, the button's first state, means normal phase; encodeItem reads the same state as
    // the phase flag.
    const bool first = button(BUTTON_PHASE).buttonCheck() != ImageButton::TOGGLE_ON;
    button(BUTTON_PHASE).setCaption(entryText(first ? TXT_PHASE_NORMAL : TXT_PHASE_INVERTED));
}

void EqPanel::showGraphicCaption() {
    // The graphic EQ caption shows in the first state; graphicModeToggled sets graphicMode_ from
    // the same test.
    const bool graphic = button(BUTTON_GRAPHIC).buttonCheck() != ImageButton::TOGGLE_ON;
    button(BUTTON_GRAPHIC).setCaption(entryText(graphic ? TXT_GRAPHIC_EQ : TXT_PARAMETRIC_EQ));
}

void EqPanel::showChannelButtons(int slot) {
    // selectedSlots marks slot and any slots sharing its joint group; each marked button is lit
    // and the rest are turned off.
    const auto selected = selectedSlots(links_.jointGroup, slot);
    for (int s = 0; s < CHANNEL_COUNT; ++s) {
        channelButton(s).setButtonCheck(selected[at(s)] ? ImageButton::TOGGLE_ON
                                                        : ImageButton::TOGGLE_OFF);
    }
}

void EqPanel::showLinkStates() {
    // A group value above 0 marks a linked slot, and any one of them lights the button.
    const auto any = [](const GroupArray& groups) {
        return std::any_of(groups.begin(), groups.end(), [](int g) { return g > 0; });
    };
    button(BUTTON_LINK_PAIRS)
        .setButtonCheck(any(links_.jointGroup) ? ImageButton::TOGGLE_ON : ImageButton::TOGGLE_OFF);
    button(BUTTON_LINK_DELAY)
        .setButtonCheck(any(links_.delayGroup) ? ImageButton::TOGGLE_ON : ImageButton::TOGGLE_OFF);
}

// The position is read back after it is set, so the slider and the scope receive what the box
// holds: position 35 gives 3.5 dB to both. The scope curve used is the current slot's.
void EqPanel::setBandGain(int band, int tenths) {
    gainBox(band).setPosition(tenths);
    const int shown = gainBox(band).position();
    gainSlider(band).setSliderValue(shown / 10.0);
    scope_->setBandGain(currentSlot_, band, shown / 10.0);
}

void EqPanel::highlightBand(int band) {
    // Any out-of-range band, including -1, clears the highlight.
    highlightedBand_ = band >= 0 && band < BANDS ? band : -1;
    styleBandMarks();
}

// Also called from layoutPanel, because the label font size depends on scale_.s.
void EqPanel::styleBandMarks() {
    for (int k = 0; k < BANDS; ++k) {
        const bool on = k == highlightedBand_;
        bandLabel(k).setLabelStyle(FONT_BAND_LABEL * scale_.s, ALIGN_CENTRED_LINE,
                                   on ? BAND_LABEL_HIGHLIGHT : BAND_LABEL, BAND_FACE);
        gainSlider(k).setHighlighted(on);
    }
}

void EqPanel::refreshBandStates() {
    // Gains are collected as box positions in tenths; gainStore_ decides which bands sound and
    // whether the EQ as a whole is active.
    BandGains gains{};
    for (int k = 0; k < BANDS; ++k) gains[at(k)] = gainBox(k).position();
    const BandStates states = gainStore_.refresh(gains);
    for (int k = 0; k < BANDS; ++k) {
        // A sounding band shows TOGGLE_OFF, the lit first frame of its swapped lamp image.
        bandButton(k).setButtonCheck(states.bandOn[at(k)] ? ImageButton::TOGGLE_OFF
                                                          : ImageButton::TOGGLE_ON);
    }
    button(BUTTON_PASS)
        .setButtonCheck(states.eqActive ? ImageButton::TOGGLE_OFF : ImageButton::TOGGLE_ON);
    scope_->setEqActive(states.eqActive);
}

void EqPanel::paintEvent(QPaintEvent*) {
    // Over the main window's picture: a raised field for the settings column and the band
    // table, and the outline of a car behind the channel selector.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The corner radius is 6 pixels at scale 1 and grows with the scale factor.
    const double radius = 6 * scale_.s;
    painter.setPen(QPen(SECTION_EDGE, 1));
    painter.setBrush(SECTION_FILL);
    for (const DesignRect& r : {LEFT_COLUMN, BAND_TABLE}) {
        painter.drawRoundedRect(QRectF(scaledStretched(r, scale_)), radius, radius);
    }
    const QRectF car(scaledStretched(CAR_BODY, scale_));
    painter.setPen(QPen(CAR_EDGE, 1.5));
    painter.setBrush(CAR_FILL);
    // The corner radii are 35% of the car's width on both axes: a body 130 pixels wide gets radii
    // of 45.5 pixels.
    painter.drawRoundedRect(car, car.width() * 0.35, car.width() * 0.35);
}

}  // namespace tq370
