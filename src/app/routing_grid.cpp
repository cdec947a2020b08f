/*
 * Routing grid: its tiled background is drawn once at design size into an image and painted scaled
 * to the widget. Captions and each shown cell's button, level box and slider are placed by scaling
 * design rectangles with per-axis factors, and fonts use the smaller factor. Each control reports
 * a change through handleMessage, with the cell index in wParam. The grid then brings the cell's
 * other level control into line and writes the routing register from the button state and the
 * box's level. Registers are read only when the cells are created.
 */
#include "app/routing_grid.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "controls/artwork.h"
#include "controls/caption_layout.h"
#include "controls/font_faces.h"
#include "params/param_encoding.h"
#include "params/register_access.h"
#include "text/format_text.h"
#include "text/program_texts.h"

namespace tq370 {
namespace {

const QColor BACKGROUND(0x49, 0x48, 0x48);
const QColor CAPTION_COLOUR(0xfa, 0xfa, 0xfa);

constexpr int CELL_BITMAP = 169;
constexpr int FOOTER_BITMAP = 171;
constexpr int ROW_MARKER_BITMAP = 179;
constexpr int BUTTON_IMAGE = 174;
constexpr int SLIDER_IMAGE = 173;
constexpr int SLIDER_STYLE = 11;

// Design coordinates of one cell, from its corner (x0, y0) = (102 + 108 c, 55 r).
constexpr int FIRST_COLUMN_X = 102;
// Rectangles are {left, top, right, bottom} relative to a cell's corner. For the cell at corner
// (102, 0), the button spans 98,14 to 132,31.
inline constexpr DesignRect BUTTON_RECT = {-4, 14, 30, 31};
constexpr int BOX_LEFT = 49, BOX_TOP = 14;
inline constexpr QSize BOX_SIZE{40, 17};
inline constexpr DesignRect SLIDER_RECT = {-4, 35, 92, 56};
// Background tiles: a cell's frame, a column's footer, a row's marker.
constexpr int TILE_LEFT = 94, TILE_TOP = 11, FOOTER_TOP = 4, MARKER_LEFT = 72;

constexpr double INPUT_FONT = 14;
constexpr double OUTPUT_FONT = 16;
constexpr double BOX_FONT = 12;
// Below these the texts could no longer be read (a grid at half its size and less): the
// captions and the level stop shrinking, and a level box grows to hold its text.
constexpr double MIN_CAPTION_FONT = 9;
constexpr int MIN_BOX_FONT = 10;
constexpr int MIN_BOX_WIDTH = 24;
constexpr int LEVEL_MAX = 100;

// Row 2's caption spans y 132 to 155, level with that row's cells.
DesignRect inputCaptionRect(int row) {
    return {2, 22 + RoutingGrid::ROW_PITCH * row, 72, 45 + RoutingGrid::ROW_PITCH * row};
}

// Output captions sit below the last row: with 10 rows, top is 550, so they span y 576 to 599, and
// column 1 spans x 204 to 304.
DesignRect outputCaptionRect(int column) {
    const int top = RoutingGrid::ROWS * RoutingGrid::ROW_PITCH;
    return {96 + RoutingGrid::COLUMN_PITCH * column, top + 26,
            196 + RoutingGrid::COLUMN_PITCH * column, top + 49};
}

// The cell's corner: its output's column and its input's row.
QPoint cellCorner(int cell) {
    // The cell's slot within the output's row maps through SLOT_TO_INPUT to a display row, so slot
    // order need not be row order.
    const int column = cell / ROUTING_ROW_SIZE;
    const int row = SLOT_TO_INPUT[static_cast<std::size_t>(cell % ROUTING_ROW_SIZE)];
    return {FIRST_COLUMN_X + RoutingGrid::COLUMN_PITCH * column, RoutingGrid::ROW_PITCH * row};
}

DesignRect offset(const DesignRect& r, QPoint corner) {
    return {r.left + corner.x(), r.top + corner.y(), r.right + corner.x(), r.bottom + corner.y()};
}

// Drawn once in the constructor; paintEvent only scales it.
QImage designBackground() {
    QImage picture(RoutingGrid::CLIENT_SIZE, QImage::Format_RGB32);
    picture.fill(BACKGROUND);
    QPainter p(&picture);
    const QImage cell = loadArtwork(CELL_BITMAP);
    const QImage footer = loadArtwork(FOOTER_BITMAP);
    const QImage marker = loadArtwork(ROW_MARKER_BITMAP);
    const int bottom = RoutingGrid::ROWS * RoutingGrid::ROW_PITCH;
    for (int c = 0; c < RoutingGrid::COLUMNS; ++c) {
        p.drawImage(TILE_LEFT + RoutingGrid::COLUMN_PITCH * c, bottom + FOOTER_TOP, footer);
    }
    for (int r = 0; r < RoutingGrid::ROWS; ++r) {
        p.drawImage(MARKER_LEFT, TILE_TOP + RoutingGrid::ROW_PITCH * r, marker);
        for (int c = 0; c < RoutingGrid::COLUMNS; ++c) {
            p.drawImage(TILE_LEFT + RoutingGrid::COLUMN_PITCH * c,
                        TILE_TOP + RoutingGrid::ROW_PITCH * r, cell);
        }
    }
    return picture;
}

QString captionText(const TextEntry& format, int number) {
    return QString::fromStdString(formatText(format.inCurrentLanguage(), number));
}

}  // namespace

RoutingGrid::RoutingGrid(QWidget* parent, RegisterAccess& registers)
    : MessageWindow(parent), registers_(registers), background_(designBackground()) {
    // The scaled background covers the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_NoSystemBackground);
    for (int r = 0; r < ROWS; ++r) {
        inputCaptions_[at(r)] = new StyledLabel(this);
        inputCaptions_[at(r)]->setHost(this);
    }
    for (int c = 0; c < COLUMNS; ++c) {
        outputCaptions_[at(c)] = new StyledLabel(this);
        outputCaptions_[at(c)]->setHost(this);
    }
    // Cells that are not shown keep null pointers in the control arrays.
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        if (shown(cell)) createCell(cell);
    }
    relabel();
    // layOut takes the scale factors from this size; afterwards each resizeEvent recomputes them.
    resize(CLIENT_SIZE);
    layOut();
}

int RoutingGrid::cellOf(int output, int input) {
    // A cell is its routing register's offset from REG_ROUTING_FIRST.
    return routingRegister(output, input) - REG_ROUTING_FIRST;
}

bool RoutingGrid::shown(int cell) {
    // A slot whose mapped input row is ROWS or more has no controls.
    return SLOT_TO_INPUT[static_cast<std::size_t>(cell % ROUTING_ROW_SIZE)] < ROWS;
}

void RoutingGrid::createCell(int cell) {
    const int value = registers_.getRegister(REG_ROUTING_FIRST + cell);
    const int level = mixLevel(value);

    auto* button = new ImageButton(this, ID_ON_BUTTON, cell);
    // At its design size, so that the strip's frames are counted right.
    button->resize(BUTTON_RECT.right - BUTTON_RECT.left, BUTTON_RECT.bottom - BUTTON_RECT.top);
    button->setButtonImage(BUTTON_IMAGE, this);
    button->setButtonCheck(mixOn(value) ? ImageButton::TOGGLE_ON : ImageButton::TOGGLE_OFF);
    onButtons_[at(cell)] = button;

    auto* box = new ValueBox(this, ID_LEVEL_BOX);
    // Whole levels 0..LEVEL_MAX, in steps of 1, shown without decimals.
    box->setFormat({ValueKind::Plain, 0, LEVEL_MAX, 1, "%0.0f"});
    box->setNotifyIndex(cell);
    box->setRealValue(level);
    levelBoxes_[at(cell)] = box;

    auto* slider = new ImageSlider(this, ID_LEVEL_SLIDER);
    slider->setSliderStyle(SLIDER_STYLE, this, SLIDER_IMAGE);
    slider->setVertical(false);
    slider->setRange(0, LEVEL_MAX);
    // With scale 1, slider positions equal levels; handleMessage divides by this scale to get the
    // level back.
    slider->setValueScale(1);
    slider->setNotifyIndex(cell);
    slider->setSliderValue(level);
    levelSliders_[at(cell)] = slider;
}

void RoutingGrid::relabel() {
    for (int r = 0; r < ROWS; ++r) {
        inputCaptions_[at(r)]->setLabelText(captionText(TEXT_ROUTING_INPUT, r + 1));
    }
    for (int c = 0; c < COLUMNS; ++c) {
        outputCaptions_[at(c)]->setLabelText(captionText(TEXT_ROUTING_OUTPUT, c + 1));
    }
    layOutInputCaptions();
}

void RoutingGrid::layOutInputCaptions() {
    // A caption wider than its box (a small grid, a long language) may take the room up to
    // the cells; one still wider takes the font that fits there.
    const int roomRight = scaled(TILE_LEFT * scale_.sx);
    for (int r = 0; r < ROWS; ++r) {
        StyledLabel& label = inputCaption(r);
        QRect place = scaledStretched(inputCaptionRect(r), scale_);
        double font = std::max(INPUT_FONT * scale_.s, MIN_CAPTION_FONT);
        const double wide =
            QFontMetricsF(faceFont(UI_FACE, font)).horizontalAdvance(label.labelText());
        // For example, at scale 1 roomRight is 94; a caption 120 wide gets the left edge 0 and its
        // font times 94/120, about 0.78.
        if (wide > place.width()) {
            place.setLeft(0);
            place.setRight(roomRight - 1);
            if (wide > roomRight) font *= roomRight / wide;
        }
        label.setGeometry(place);
        label.setLabelStyle(font, ALIGN_CENTRED_LINE, CAPTION_COLOUR, UI_FACE);
    }
}

void RoutingGrid::layOut() {
    // Positions follow each axis; fonts and the level boxes the smaller factor.
    scale_.sx = static_cast<double>(width()) / DESIGN_SIZE.width();
    scale_.sy = static_cast<double>(height()) / DESIGN_SIZE.height();
    scale_.s = std::min(scale_.sx, scale_.sy);
    layOutInputCaptions();
    for (int c = 0; c < COLUMNS; ++c) {
        StyledLabel& label = outputCaption(c);
        label.setGeometry(scaledStretched(outputCaptionRect(c), scale_));
        label.setLabelStyle(std::max(OUTPUT_FONT * scale_.s, MIN_CAPTION_FONT), ALIGN_CENTRED_LINE,
                            CAPTION_COLOUR, UI_FACE);
    }
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        if (!shown(cell)) continue;
        const QPoint corner = cellCorner(cell);
        onButton(cell)->setGeometry(scaledStretched(offset(BUTTON_RECT, corner), scale_));
        // Past MIN_BOX_FONT the box stops shrinking with the grid, and its height grows to at
        // least the font size.
        const int boxFont = std::max(scaled(BOX_FONT * scale_.s), MIN_BOX_FONT);
        QRect place = scaledAt(corner.x() + BOX_LEFT, corner.y() + BOX_TOP, BOX_SIZE, scale_);
        place.setWidth(std::max(place.width(), MIN_BOX_WIDTH));
        place.setHeight(std::max(place.height(), boxFont));
        ValueBox& box = *levelBox(cell);
        box.setGeometry(place);
        box.setBoxFont(boxFont, CAPTION_COLOUR, UI_FACE);
        levelSlider(cell)->setGeometry(scaledStretched(offset(SLIDER_RECT, corner), scale_));
    }
    update();
}

LResult RoutingGrid::handleMessage(unsigned message, WParam wParam, LParam lParam) {
    const int cell = static_cast<int>(wParam);
    // Out-of-range and unshown cells have no controls to touch, so they are answered with 0.
    if (cell < 0 || cell >= CELL_COUNT || !shown(cell)) return 0;
    switch (message) {
        case ID_LEVEL_BOX:
            levelSlider(cell)->setSliderValue(levelBox(cell)->getRealValue());
            writeCell(cell);
            return 1;
        case ID_ON_BUTTON:
            writeCell(cell);
            return 1;
        case ID_LEVEL_SLIDER:
            // lParam carries the slider's position; dividing by its value scale gives the level
            // the box shows.
            levelBox(cell)->setRealValue(static_cast<double>(lParam) /
                                         levelSlider(cell)->valueScale());
            writeCell(cell);
            return 1;
        default:
            return 0;
    }
}

void RoutingGrid::writeCell(int cell) {
    // In all three message paths, the level is read from the box, which the slider path has just
    // updated.
    const bool on = onButton(cell)->buttonCheck() == ImageButton::TOGGLE_ON;
    registers_.setRegister(REG_ROUTING_FIRST + cell,
                           makeMixValue(levelBox(cell)->getRealValue(), on));
}

void RoutingGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling the painter stretches the design-size background to the widget on both axes.
    painter.scale(scale_.sx, scale_.sy);
    painter.drawImage(0, 0, background_);
}

void RoutingGrid::resizeEvent(QResizeEvent*) {
    // Every resize re-derives the scale and re-places all captions and cell controls.
    layOut();
}

}  // namespace tq370
