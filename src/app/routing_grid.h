#pragma once

#include <QImage>
#include <QSize>

#include <array>

#include "app/design_layout.h"
#include "controls/image_button.h"
#include "controls/image_slider.h"
#include "controls/message_window.h"
#include "controls/styled_label.h"
#include "controls/value_box.h"
#include "params/channel_register_map.h"

namespace tq370 {

class RegisterAccess;

// The routing dialog's content: one column per output, one row per input, and in every
// cell an on/off button, a level box and a level slider for one routing register. Every
// change of a cell is written to its register at once; what the processor reports while
// the grid is open is not followed. Cell n = 12 × output + offset in the output's routing
// row (register 30 + n); only the cells of inputs 1..ROWS exist.
class RoutingGrid : public MessageWindow {
public:
    static constexpr int COLUMNS = 12;
    static constexpr int ROWS = 10;
    static constexpr int CELL_COUNT = CHANNEL_COUNT * ROUTING_ROW_SIZE;
    static constexpr int ID_LEVEL_BOX = 8024;
    static constexpr int ID_ON_BUTTON = 9024;
    static constexpr int ID_LEVEL_SLIDER = 10024;
    static constexpr int COLUMN_PITCH = 108;
    static constexpr int ROW_PITCH = 55;
    // The layout's reference size, against which the scale factors are taken, and the
    // client size at scale 1.
    static constexpr QSize DESIGN_SIZE{COLUMNS * COLUMN_PITCH + 102, ROWS* ROW_PITCH + 72};
    static constexpr QSize CLIENT_SIZE{COLUMNS * COLUMN_PITCH + 108, ROWS* ROW_PITCH + 100};

    // The controls take their values from registers now.
    RoutingGrid(QWidget* parent, RegisterAccess& registers);

    // The controls of cell n, or null for a cell that is not shown (inputs 11 and 12).
    ImageButton* onButton(int cell) const { return onButtons_[at(cell)]; }
    ValueBox* levelBox(int cell) const { return levelBoxes_[at(cell)]; }
    ImageSlider* levelSlider(int cell) const { return levelSliders_[at(cell)]; }
    StyledLabel& inputCaption(int row) const { return *inputCaptions_[at(row)]; }
    StyledLabel& outputCaption(int column) const { return *outputCaptions_[at(column)]; }
    const Scale& scale() const { return scale_; }

    // The cell of an output (0..11) and input (1..12).
    static int cellOf(int output, int input);
    void relabel();

protected:
    LResult handleMessage(unsigned message, WParam wParam, LParam lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static std::size_t at(int index) { return static_cast<std::size_t>(index); }
    static bool shown(int cell);
    void createCell(int cell);
    void layOut();
    void layOutInputCaptions();
    void writeCell(int cell);

    RegisterAccess& registers_;
    QImage background_;
    Scale scale_;
    std::array<ImageButton*, CELL_COUNT> onButtons_{};
    std::array<ValueBox*, CELL_COUNT> levelBoxes_{};
    std::array<ImageSlider*, CELL_COUNT> levelSliders_{};
    std::array<StyledLabel*, ROWS> inputCaptions_{};
    std::array<StyledLabel*, COLUMNS> outputCaptions_{};
};

}  // namespace tq370
