/*
 * Tests StyledComboBox, a combo that paints its face into a picture() image and opens its items
 * through list(). The fixture places one on a MessageRecorder host with three items and notify
 * index 3, so a user's pick should reach the host as a posted message. Tests compare picture()
 * images before and after a change to see what was drawn, and drive input through the ui_harness
 * helpers.
 */
#include <QAbstractItemView>

#include <gtest/gtest.h>

#include "controls/styled_combo_box.h"
#include "ui_harness.h"

namespace tq370::test {
namespace {

constexpr int COMBO_ID = 16124;

class StyledComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(300, 200);
        combo = new StyledComboBox(&host, COMBO_ID);
        combo->setGeometry(20, 20, 72, 17);
        combo->setComboStyle(&host);
        combo->setNotifyIndex(3);
        for (const char* item : {"6dB/Oct", "12dB/Oct", "OFF"}) combo->addItem(item);
        host.show();
        processEvents();
    }

    // Hides any popup a test left open before the fixture's widgets are destroyed.
    void TearDown() override { combo->list().hidePopup(); }

    MessageRecorder host;
    StyledComboBox* combo = nullptr;
};

TEST_F(StyledComboBoxTest, ComboIndexBeyondTheItemsShowsItemZero) {
    combo->setComboIndex(2);
    EXPECT_EQ(combo->displayedIndex(), 2);
    combo->setComboIndex(3);
    // Index 3 is past the three items and -1 is below them; both show item 0.
    EXPECT_EQ(combo->displayedIndex(), 0);
    combo->setComboIndex(-1);
    EXPECT_EQ(combo->displayedIndex(), 0);
    processEvents();
    EXPECT_TRUE(host.messages.empty()) << "a host's index is not a user's pick";
}

TEST_F(StyledComboBoxTest, PickingAnItemPostsOnceAndShowsIt) {
    const QImage before = combo->picture();
    combo->list().showPopup();
    QAbstractItemView* view = combo->list().view();
    ASSERT_TRUE(view->isVisible());
    const QRect item = view->visualRect(view->model()->index(1, 0));
    // Clicks the centre of item 1's row in the open popup's viewport.
    click(*view->viewport(), item.center());
    EXPECT_TRUE(host.messages.empty()) << "posted, not sent";
    processEvents();
    // The message number is COMBO_ID and both parameters are 3, the value given to setNotifyIndex,
    // not the picked row 1.
    EXPECT_EQ(host.messages, (std::vector<Message>{{COMBO_ID, 3, 3}}));
    EXPECT_EQ(combo->displayedIndex(), 1);
    EXPECT_NE(combo->picture(), before);
}

TEST_F(StyledComboBoxTest, ADisabledComboShowsItsFaceButDoesNotOpen) {
    combo->setEnabled(false);
    const QImage& face = combo->picture();
    // Non-zero alpha at (30, 8) shows the face is still painted while disabled.
    EXPECT_GT(qAlpha(face.pixel(30, 8)), 0) << "the face is still drawn";
    click(combo->list(), QPoint(60, 8));
    EXPECT_FALSE(combo->list().view()->isVisible());
}

TEST_F(StyledComboBoxTest, FocusSwitchesTheFaceFrame) {
    combo->list().clearFocus();
    processEvents();
    ASSERT_FALSE(combo->hasFocusLook());
    const QImage normal = combo->picture();
    focus(combo->list());
    EXPECT_TRUE(combo->hasFocusLook());
    EXPECT_NE(combo->picture(), normal);
    combo->list().clearFocus();
    processEvents();
    EXPECT_FALSE(combo->hasFocusLook());
}

TEST_F(StyledComboBoxTest, ALongItemShrinksToStayLeftOfTheArrow) {
    // A blank item's face is the reference, so any pixel that differs later belongs to the drawn
    // text.
    combo->addItem("");
    const int blank = combo->count() - 1;
    combo->setComboIndex(blank);
    const QImage face = combo->picture();
    const int room = combo->scaledTextRect().right() - 2;  // the gap before the arrow
    for (const QString& item :
         {QStringLiteral("48dB/Oct"), QStringLiteral("巴特沃斯"), QStringLiteral("贝塞尔滤波器")}) {
        SCOPED_TRACE(item.toStdString());
        combo->addItem(item);
        combo->setComboIndex(combo->count() - 1);
        const QImage drawn = combo->picture();
        int rightmost = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                // Keeps the rightmost column where the text changed the face.
                if (drawn.pixel(x, y) != face.pixel(x, y)) rightmost = std::max(rightmost, x);
            }
        }
        EXPECT_GT(rightmost, 0) << "the item is drawn";
        EXPECT_LE(rightmost, room);
    }
}

TEST(StyledComboBoxGeometry, TextBoxScalesWithTheWidth) {
    StyledComboBox combo(nullptr, 1);
    combo.resize(144, 34);
    // At 144 by 34, twice the fixture's 72 by 17, the text box spans x 12 to 131 over the full
    // height.
    EXPECT_EQ(combo.scaledTextRect(), QRect(QPoint(12, 0), QPoint(131, 33)));
}

}  // namespace
}  // namespace tq370::test
