#pragma once

#include <QWidget>

#include <functional>

class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tq370 {

class DataFolders;
class MessageBoxes;
struct LinkContext;

// The system dialog's second page, the local mode library: the preset files of the
// current, data and fallback folders in one list whose edit field names the file acted
// on. It saves the processor's settings to a file (asking before one is replaced),
// deletes a file, uploads a file into the processor and adds files found elsewhere on the
// PC to its list. Saving and uploading are jobs the engine runs and reports.
class LibraryPage : public QWidget {
public:
    LibraryPage(QWidget* parent, LinkContext& link, const DataFolders& folders,
                MessageBoxes& boxes);

    void relabel();
    // Fills the list from the folders again.
    void refill();

    QLineEdit& nameField() { return *name_; }
    QListWidget& list() { return *list_; }
    QPushButton& saveButton() { return *save_; }
    QPushButton& deleteButton() { return *delete_; }
    QPushButton& uploadButton() { return *upload_; }
    QPushButton& findButton() { return *find_; }
    QLabel& label() { return *label_; }

    // The file dialog "Find PC Mode" opens, in the current language; exposed for tests.
    static void prepareFileDialog(QFileDialog& dialog);

private:
    void saveLocal();
    void deleteLocal();
    void uploadToDevice();
    void findOnPc();
    void showItem(int row);

    LinkContext& link_;
    const DataFolders& folders_;
    MessageBoxes& boxes_;
    QLabel* label_;
    QLineEdit* name_;
    QListWidget* list_;
    QPushButton* save_;
    QPushButton* delete_;
    QPushButton* upload_;
    QPushButton* find_;
};

}  // namespace tq370
