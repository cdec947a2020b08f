#pragma once

#include <QDialog>

#include "app/message_boxes.h"

class QTabWidget;

namespace tq370 {

class ConnectionPage;
class LibraryPage;
class MainWindow;
class ModePage;
class ProgramLink;

// The system settings dialog ("Sys Set"): three tabs with the mode page, the local mode
// library and the connection page. Modal, owned by the main window; a language chosen on
// the mode page relabels the whole program, this dialog included, at once.
class SystemDialog : public QDialog {
public:
    static constexpr int TAB_MODES = 0;
    static constexpr int TAB_LIBRARY = 1;
    static constexpr int TAB_CONNECTION = 2;

    SystemDialog(MainWindow& owner, ProgramLink& link);

    // The tab captions and every page in the current language.
    void relabel();

    QTabWidget& tabs() { return *tabs_; }
    ModePage& modePage() { return *modePage_; }
    LibraryPage& libraryPage() { return *libraryPage_; }
    ConnectionPage& connectionPage() { return *connectionPage_; }
    // The boxes the pages raise themselves.
    MessageBoxes& messageBoxes() { return boxes_; }

private:
    MessageBoxes boxes_{this};
    QTabWidget* tabs_;
    ModePage* modePage_;
    LibraryPage* libraryPage_;
    ConnectionPage* connectionPage_;
};

}  // namespace tq370
