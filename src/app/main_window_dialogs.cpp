#include "app/main_window.h"
#include "app/program_link.h"
#include "app/routing_dialog.h"
#include "app/system_dialog.h"
#include "app/window_messages.h"
#include "params/channel_register_map.h"

// The main window's two dialogs, opened from its title row.
namespace tq370 {

void MainWindow::openRoutingDialog() {
    {
        // Each change of a cell is a step the user can take back.
        RoutingDialog dialog(this, workflow_.userRegisters());
        dialog.exec();
    }
    // The strips show the routing as the dialog left it.
    for (int reg = REG_ROUTING_FIRST; reg <= REG_ROUTING_LAST; ++reg) {
        post(this, WM_LINK_NOTIFY, LINK_NOTIFY_REGISTER, reg);
    }
}

void MainWindow::openSystemDialog() {
    SystemDialog dialog(*this, link_);
    dialog.exec();
}

}  // namespace tq370
