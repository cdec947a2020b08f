/*
 * Lists the IPv4 addresses of the processors that answered in a one-column, single-selection,
 * read-only table and records the address of the row the user picks. Both ways to a choice, OK
 * with a row selected and a double click on a row, go through choose, which maps the row back into
 * addresses_ by index and accepts.
 */
#include "app/wifi_processor_list.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "platform/net_address.h"
#include "text/program_texts.h"

namespace tq370 {

WifiProcessorList::WifiProcessorList(QWidget* parent, const std::vector<std::uint32_t>& addresses)
    : QDialog(parent), addresses_(addresses), list_(new QTableWidget(this)), ok_(nullptr) {
    setModal(true);
    setWindowTitle(uiText(TEXT_WIFI_LIST_CAPTION));
    list_->setColumnCount(1);
    list_->setRowCount(static_cast<int>(addresses_.size()));
    list_->setHorizontalHeaderLabels({uiText(TEXT_WIFI_LIST_COLUMN)});
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t row = 0; row < addresses_.size(); ++row) {
        list_->setItem(static_cast<int>(row), 0,
                       new QTableWidgetItem(QString::fromStdString(ipv4Text(addresses_[row]))));
    }
    // Mouse events over the cells arrive at the viewport, not at the table itself, so the filter
    // is installed there.
    list_->viewport()->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(uiText(TEXT_BUTTON_OK), QDialogButtonBox::AcceptRole);
    // A selected row counts as chosen: OK must not connect to another processor than the
    // one the user marked.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const QList<QTableWidgetItem*> selected = list_->selectedItems();
        // OK with nothing selected still accepts, but chosen_ stays 0; callers must check
        // chosenAddress(), not only the dialog's result.
        if (selected.isEmpty()) {
            accept();
        } else {
            choose(selected.front()->row());
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

void WifiProcessorList::choose(int row) {
    // A row outside the list is ignored and the dialog stays open.
    if (row < 0 || row >= static_cast<int>(addresses_.size())) return;
    chosen_ = addresses_[static_cast<std::size_t>(row)];
    accept();
}

bool WifiProcessorList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A double click on empty space below the rows finds no item and goes on to the default
        // handling.
        if (QTableWidgetItem* item = list_->itemAt(mouse->position().toPoint())) {
            choose(item->row());
            // Returning true keeps the table from handling the double click itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WifiProcessorList::showEvent(QShowEvent* event) {
    // The link waits for this choice: the list must not open behind another window.
    raise();
    activateWindow();
    QDialog::showEvent(event);
}

}  // namespace tq370
