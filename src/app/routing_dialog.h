#pragma once

#include <QDialog>

namespace tq370 {

class RegisterAccess;
class RoutingGrid;

// The routing dialog ("Mix Set"): the grid of outputs and inputs that sets which inputs
// feed each output and at which level, written register by register as the user changes
// a cell. Modal, owned by the main window, at its design size (made smaller to fit the
// screen) and centred on the screen.
class RoutingDialog : public QDialog {
public:
    RoutingDialog(QWidget* owner, RegisterAccess& registers);

    RoutingGrid& grid() { return *grid_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RoutingGrid* grid_;
};

}  // namespace tq370
