/*
 * Draws one output channel's strip and maps its buttons to channel parameters. The strip has a
 * name button, a speaker-position button, a mute toggle and twelve input-routing toggles over one
 * half of a two-part background bitmap. Clicks become WM_SELECT_CHANNEL or WM_SET_PARAM messages
 * to the main window, carrying the slot and an item. The main window reads values back with
 * encodeItem and pushes them in with showItem. The position lives in the shared SpeakerPositions
 * array at this strip's slot, and the position button's caption is relabelled whenever that value
 * changes.
 */
#include "app/channel_strip.h"

#include <QPainter>

#include "app/position_menu.h"
#include "app/window_messages.h"
#include "controls/artwork.h"
#include "controls/caption_layout.h"
#include "controls/font_faces.h"
#include "params/param_item.h"
#include "params/speaker_position.h"
#include "text/language.h"

namespace tq370 {
namespace {

// These are the caption colours of a button in its off and on states.
const QColor CAPTION_OFF(0xd8, 0xdc, 0xe2);
const QColor CAPTION_ON(0xff, 0xff, 0xff);

constexpr int BACKGROUND_BITMAP = 149;
constexpr int BACKGROUND_LEFT = 4;
constexpr int BACKGROUND_TOP = 8;
// The speaker-safety mark, at the left end of the name.
constexpr DesignRect WARNING_MARK_RECT = {8, 12, 22, 26};
constexpr double WARNING_MARK_FONT = 11;
// Input toggles past the shown ones are put out of sight.
constexpr int OUT_OF_SIGHT_TOP = -1000;

// A button's place, in design units, with its image number and caption font size; layoutStrip
// scales both place and font size.
struct ButtonLook {
    DesignRect rect;  // inside the strip's 106 × 104
    int image;
    double fontSize;
};

// For the input toggles, input = index − BUTTON_FIRST_INPUT is laid out in two rows of six, 16
// units apart. For example, input 7 lies in column 1 of the lower row, which gives the rect {20,
// 80, 36, 96}.
ButtonLook lookOf(int index) {
    if (index == ChannelStrip::BUTTON_NAME) return {{5, 9, 101, 28}, 150, 14};
    if (index == ChannelStrip::BUTTON_POSITION) return {{5, 30, 101, 49}, 150, 12};
    if (index == ChannelStrip::BUTTON_MUTE) return {{68, 79, 101, 98}, 152, 0};
    const int input = index - ChannelStrip::BUTTON_FIRST_INPUT;  // 0..11
    const int column = input % 6;
    const int top = input < 6 ? 57 : 80;
    return {{4 + 16 * column, top, 20 + 16 * column, top + 16}, 151, 10};
}

bool isInput(int index) {
    return index >= ChannelStrip::BUTTON_FIRST_INPUT && index < ChannelStrip::BUTTON_COUNT;
}

}  // namespace

ChannelStrip::ChannelStrip(MessageWindow* mainWindow, int slot, SpeakerPositions& positions)
    : MessageWindow(mainWindow),
      slot_(slot),
      positions_(positions),
      halves_(loadArtwork(BACKGROUND_BITMAP)) {
    setAttribute(Qt::WA_NoSystemBackground);
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const ButtonLook look = lookOf(i);
        // handleMessage takes a click only when the message is ID_STRIP_BUTTON_FIRST + i and
        // wParam equals i.
        auto* button = new ImageButton(this, ID_STRIP_BUTTON_FIRST + i, i);
        // At its design size, so that the strip's frames are counted right.
        button->resize(look.rect.right - look.rect.left, look.rect.bottom - look.rect.top);
        button->setButtonImage(look.image, this);
        button->setButtonTextStyle(look.fontSize, UI_FACE, CAPTION_OFF, CAPTION_ON,
                                   ALIGN_CENTRED_LINE);
        // Mute and the inputs are two-state toggles, while the name and position buttons are plain
        // push buttons.
        if (i == BUTTON_MUTE || isInput(i)) button->setButtonCheck(ImageButton::TOGGLE_OFF);
        // Input captions count from 1, so the first input toggle reads "1".
        if (isInput(i)) button->setCaption(QString::number(i - BUTTON_FIRST_INPUT + 1));
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    button(BUTTON_NAME).setCaption(QStringLiteral("CH%1").arg(slot + 1));
    // Over the name, letting clicks through to it; the name carries the tooltip.
    warningMark_ = new QLabel(QStringLiteral("!"), this);
    warningMark_->setAlignment(Qt::AlignCenter);
    warningMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    warningMark_->hide();
    // The layout runs with the default scale_ until the owner calls layoutStrip again. relabel
    // then gives the position button its first caption.
    layoutStrip(scale_);
    relabel();
}

void ChannelStrip::layoutStrip(const Scale& scale) {
    scale_ = scale;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const ButtonLook look = lookOf(i);
        QRect place = scaledStretched(look.rect, scale);
        // Inputs beyond SHOWN_INPUTS are moved far above the strip rather than hidden, so that
        // they still exist and keep their state.
        if (isInput(i) && i >= SHOWN_INPUTS + BUTTON_FIRST_INPUT) place.moveTop(OUT_OF_SIGHT_TOP);
        ImageButton& b = button(i);
        b.setGeometry(place);
        b.setButtonTextStyle(look.fontSize * scale.s, UI_FACE, CAPTION_OFF, CAPTION_ON,
                             ALIGN_CENTRED_LINE);
    }
    warningMark_->setGeometry(scaledStretched(WARNING_MARK_RECT, scale));
    // The radius is half the height just set, which makes the mark round. For that reason
    // setGeometry must come before this line.
    warningMark_->setStyleSheet(
        QStringLiteral("background: #ff8a1c; color: black; border-radius: %1px; font: bold %2px;")
            .arg(warningMark_->height() / 2)
            .arg(static_cast<int>(WARNING_MARK_FONT * scale.s)));
    update();
}

// state(i) is the button's check value minus one. A routing item reports 1 when that is above
// zero, and 0 otherwise. Mute reports the state as it is, position reports the stored code, and
// any other item gives 0.
int ChannelStrip::encodeItem(int item) const {
    const auto state = [this](int index) {
        return static_cast<int>(buttons_[static_cast<std::size_t>(index)]->buttonCheck()) - 1;
    };
    if (item >= STRIP_ITEM_ROUTING_FIRST && item <= STRIP_ITEM_ROUTING_LAST) {
        return state(item + BUTTON_FIRST_INPUT) > 0 ? 1 : 0;
    }
    if (item == STRIP_ITEM_MUTE) return state(BUTTON_MUTE);
    if (item == STRIP_ITEM_POSITION) return positions_[static_cast<std::size_t>(slot_)];
    return 0;
}

// Only the low byte of a routing value decides the toggle, mute is on for any positive value, and
// items this strip does not own are ignored.
void ChannelStrip::showItem(int item, int value) {
    const auto show = [this](int index, bool on) {
        button(index).setButtonCheck(on ? ImageButton::TOGGLE_ON : ImageButton::TOGGLE_OFF);
    };
    if (item >= STRIP_ITEM_ROUTING_FIRST && item <= STRIP_ITEM_ROUTING_LAST) {
        show(item + BUTTON_FIRST_INPUT, (value & 0xFF) != 0);
    } else if (item == STRIP_ITEM_MUTE) {
        show(BUTTON_MUTE, value > 0);
    } else if (item == STRIP_ITEM_POSITION) {
        positions_[static_cast<std::size_t>(slot_)] = value;
        relabel();
    }
}

// Only a real change triggers a repaint, which swaps the bitmap half in paintEvent.
void ChannelStrip::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void ChannelStrip::setPositionEnabled(bool enabled) {
    button(BUTTON_POSITION).setEnabled(enabled);
}

// When no label exists for the stored code, the previous caption stays.
void ChannelStrip::relabel() {
    const auto label =
        speakerPositionLabel(positions_[static_cast<std::size_t>(slot_)], currentLanguage());
    if (label) button(BUTTON_POSITION).setCaption(QString::fromStdString(*label));
}

// An empty text hides the mark and clears the name's tooltip. The same text twice does nothing.
void ChannelStrip::setWarning(const QString& text) {
    if (text == warning_) return;
    warning_ = text;
    warningMark_->setVisible(!text.isEmpty());
    button(BUTTON_NAME).setToolTip(text);
}

// The menu shows the current position and the positions still free, given the other slots.
std::unique_ptr<QMenu> ChannelStrip::positionMenu() {
    return buildPositionMenu(this, positions_[static_cast<std::size_t>(slot_)],
                             availablePositions(slot_, positions_));
}

// Position-menu commands come first, in the range ID_POSITION_COMMAND_FIRST plus
// 0..SPEAKER_POSITION_COUNT−1. Button clicks follow. The return value is 1 when the message was
// handled and 0 when it was left to others.
LResult ChannelStrip::handleMessage(unsigned message, WParam wParam, LParam) {
    const int code = static_cast<int>(message) - ID_POSITION_COMMAND_FIRST;
    if (code >= 0 && code < SPEAKER_POSITION_COUNT) {
        choosePosition(code);
        return 1;
    }
    const int index = static_cast<int>(message) - ID_STRIP_BUTTON_FIRST;
    // A message in the button range whose wParam differs from the index is not taken as a click.
    if (index < 0 || index >= BUTTON_COUNT || wParam != index) return 0;
    MessageWindow* mainWindow = parentWindow();
    if (index == BUTTON_NAME) {
        send(mainWindow, WM_SELECT_CHANNEL, 0, slot_);
    } else if (index == BUTTON_POSITION) {
        openPositionMenu();
    } else if (index == BUTTON_MUTE) {
        send(mainWindow, WM_SET_PARAM, slot_, STRIP_ITEM_MUTE);
    } else {
        // An input toggle's item is its input number from 0, the same mapping encodeItem and
        // showItem use for routing items.
        send(mainWindow, WM_SET_PARAM, slot_, index - BUTTON_FIRST_INPUT);
    }
    return 1;
}

// exec blocks until the menu closes. The chosen action's data is a position code, routed back
// through handleMessage to choosePosition. Dismissing the menu gives null, and nothing changes.
void ChannelStrip::openPositionMenu() {
    const std::unique_ptr<QMenu> menu = positionMenu();
    const ImageButton& position = button(BUTTON_POSITION);
    QAction* chosen = menu->exec(position.mapToGlobal(position.rect().bottomLeft()));
    if (chosen) send(this, ID_POSITION_COMMAND_FIRST + chosen->data().toInt(), 0, 0);
}

// The code is stored before the main window is told, so the new value is already in the shared
// array when WM_SET_PARAM arrives.
void ChannelStrip::choosePosition(int code) {
    positions_[static_cast<std::size_t>(slot_)] = code;
    send(parentWindow(), WM_SET_PARAM, slot_, STRIP_ITEM_POSITION);
    relabel();
}

void ChannelStrip::paintEvent(QPaintEvent*) {
    // The main window's picture shows around; one half of the strip bitmap lies on it.
    if (halves_.isNull()) return;
    // The bitmap holds the unselected strip in its left half and the selected one in its right.
    // For example, a bitmap 212 wide gives 106-wide halves, and a selected strip draws from x =
    // 106.
    const int halfWidth = halves_.width() / 2;
    const QRect source(selected_ ? halfWidth : 0, 0, halfWidth, halves_.height());
    const QRectF target(scaled(BACKGROUND_LEFT * scale_.sx), scaled(BACKGROUND_TOP * scale_.sy),
                        halfWidth * scale_.sx, halves_.height() * scale_.sy);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, halves_, source);
}

}  // namespace tq370
