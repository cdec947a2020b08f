/*
 * Modal dialog hosting a RoutingGrid that fills its client area. The dialog is sized to the grid's
 * design size, shrunk uniformly to fit the owner's screen, and centred on that screen.
 */
#include "app/routing_dialog.h"

#include <QScreen>

#include <algorithm>

#include "app/routing_grid.h"
#include "app/ui_text.h"
#include "text/program_texts.h"
#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {
namespace {

// Room left on the screen for the window's frame and the desktop's panels.
constexpr int SCREEN_MARGIN = 48;

QSize fittedSize(QSize wanted, const QScreen* screen) {
    if (!screen) return wanted;
    const QSize room = screen->availableGeometry().size() - QSize(SCREEN_MARGIN, SCREEN_MARGIN);
    // One factor for both axes keeps the aspect ratio. For example, wanted 1404×650 on a 1280×1000
    // free area: room is 1232×952, fit = min(1, 0.877, 1.46) = 0.877, and the size becomes
    // 1232×570.
    const double fit = std::min({1.0, static_cast<double>(room.width()) / wanted.width(),
                                 static_cast<double>(room.height()) / wanted.height()});
    return fit < 1 ? (QSizeF(wanted) * fit).toSize() : wanted;
}

}  // namespace

RoutingDialog::RoutingDialog(QWidget* owner, RegisterAccess& registers)
    : QDialog(owner), grid_(new RoutingGrid(this, registers)) {
    setModal(true);
    setWindowTitle(uiText(TXT_MIX_SETTINGS));
    const QScreen* place = owner ? owner->screen() : screen();
    resize(fittedSize(RoutingGrid::CLIENT_SIZE, place));
    if (place) {
        const QRect area = place->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void RoutingDialog::resizeEvent(QResizeEvent*) {
    // The grid's own resizeEvent then recomputes its scale and control positions.
    grid_->setGeometry(rect());
}

}  // namespace tq370
