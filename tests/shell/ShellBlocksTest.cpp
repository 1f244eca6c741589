#include "CustomControls/AutoLoadListView.h"

#include <gtest/gtest.h>

using customcontrols::AutoLoadListView;

TEST(AutoLoadListViewTest, EndRule)
{
    const struct { qreal value, maximum; bool end; } cases[] = {
        {96, 100, true}, {95, 100, false}, {0, 0, false}, {10, 0, false}, {100, 100, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.maximum);
        EXPECT_EQ(AutoLoadListView::IsNearEnd(c.value, c.maximum), c.end);
    }
}
