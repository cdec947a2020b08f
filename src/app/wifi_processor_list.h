#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QPushButton;
class QTableWidget;

namespace tq370 {

// The WiFi client list: one row per processor that answered, in the order they answered;
// a double click on a row (either button) chooses it and closes the list, as OK does with
// the selected row. Modal, owned by the main window, brought to the front when it opens.
class WifiProcessorList : public QDialog {
public:
    WifiProcessorList(QWidget* parent, const std::vector<std::uint32_t>& addresses);

    // The address chosen, or 0 when the list was closed without a choice.
    std::uint32_t chosenAddress() const { return chosen_; }

    QTableWidget& list() { return *list_; }
    QPushButton& okButton() { return *ok_; }
    void choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::uint32_t> addresses_;
    QTableWidget* list_;
    QPushButton* ok_;
    std::uint32_t chosen_ = 0;
};

}  // namespace tq370
