/*
 * Exercises the WIFI processor picker dialog as a user would, through its table and buttons. The
 * fixture builds the main window before each test and gives every dialog the same three addresses.
 * It also sends a synthetic double-click to the centre of a row's first cell. The tests check the
 * layout and that rows keep the given order, that a double-click with either mouse button accepts
 * the dialog with that row's address, and that closing or pressing OK with no selection leaves the
 * address at 0.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "app/wifi_processor_list.h"
#include "app_fixture.h"
#include "ui/ui_harness.h"

namespace tq370::test {
namespace {

class WifiProcessorListTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        makeWindow();
    }
    // The event goes to the viewport rather than the table, because item views take their mouse
    // input there; the point is in viewport coordinates, and the global position is mapped from
    // it.
    static void doubleClick(QTableWidget& list, int row, Qt::MouseButton button) {
        QWidget& viewport = *list.viewport();
        const QPoint at = list.visualItemRect(list.item(row, 0)).center();
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), viewport.mapToGlobal(at),
                          button, button, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &event);
    }
    // Given in answer order; the list must not sort them, so the second entry stays in row 1.
    const std::vector<std::uint32_t> found = {0xC0A80401, 0x0A000007, 0xC0A8010A};
};

TEST_F(WifiProcessorListTest, ListsTheProcessorsInTheOrderTheyAnswered) {
    WifiProcessorList dialog(window.get(), found);
    QTableWidget& list = dialog.list();
    EXPECT_EQ(dialog.windowTitle(), "WIFI");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(list.horizontalHeaderItem(0)->text(), "Client IP");
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.item(0, 0)->text(), "192.168.4.1");
    EXPECT_EQ(list.item(1, 0)->text(), "10.0.0.7");
    EXPECT_EQ(list.item(2, 0)->text(), "192.168.1.10");
}

TEST_F(WifiProcessorListTest, ADoubleClickWithEitherButtonChoosesItsRow) {
    // A fresh dialog on each pass, so the first pass's acceptance cannot carry into the second.
    for (auto [button, row] : {std::pair{Qt::LeftButton, 1}, std::pair{Qt::RightButton, 2}}) {
        WifiProcessorList dialog(window.get(), found);
        dialog.show();
        // Showing and processing events lays the table out; before that, visualItemRect may not
        // give the row's real place.
        processEvents();
        doubleClick(dialog.list(), row, button);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenAddress(), found[static_cast<std::size_t>(row)]);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(WifiProcessorListTest, ClosingWithoutAChoiceGivesNoAddressAndOkTakesTheSelectedRow) {
    struct Case {
        const char* what;
        int selectedRow;  // -1: none
        bool ok;
        std::uint32_t chosen;
    };
    // Closing with row 1 selected still gives 0: a selection alone does not choose, only OK or a
    // double-click does.
    const Case cases[] = {
        {"closed", 1, false, 0},
        {"OK without a selection", -1, true, 0},
        {"OK on a selected row", 1, true, 0x0A000007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WifiProcessorList dialog(window.get(), found);
        dialog.show();
        processEvents();
        if (c.selectedRow >= 0) dialog.list().selectRow(c.selectedRow);
        if (c.ok) {
            dialog.okButton().click();
        } else {
            dialog.reject();
        }
        EXPECT_EQ(dialog.chosenAddress(), c.chosen);
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
}  // namespace tq370::test
