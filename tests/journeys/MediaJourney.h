#pragma once
// The media journeys' fixture: a post of the list shown in the pane as a user picks it, the
// overlay closed by its back button.
#include "JourneyFixture.h"

#include "platform/Launcher.h"

class MediaJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        platform::Launcher::SetHandler({});
        JourneyTest::TearDown();
    }

    std::shared_ptr<SubRedditPost> Listed(const QString &article) const
    {
        const auto posts = Vm()->PostList();
        for (qsizetype i = 0; posts && i < posts->Count(); ++i)
            if (posts->At(i)->article() == article)
                return posts->At(i);
        return nullptr;
    }

    // The post in the pane: the list wheeled on (its later pages loading) to its row, a click.
    void ShowPost(const QString &article)
    {
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            if (Listed(article))
                return true;
            Wheel(list, 4);
            return false;
        }, std::chrono::seconds(30))) << article.toStdString() << " never listed, " << Vm()->PostList()->Count() << " rows in "
                                       << Vm()->CurrentSubReddit().toStdString();
        const int index = int(Vm()->PostList()->Items().indexOf(Listed(article)));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* ListView.Center */));
        QQuickItem *row = Row(list, index);
        ASSERT_TRUE(row);
        Settle();
        Click(row);
        const bool picked = testsupport::WaitUntil([&] { return Vm()->SelectedPost() && Vm()->SelectedPost()->article() == article; });
        if (!picked)
            Grab(QStringLiteral("pick-") + article);
        ASSERT_TRUE(picked) << article.toStdString() << " not picked";
        Settle();
    }

    void CloseOverlay()
    {
        Click(WaitShown(QStringLiteral("btnBack")));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen(); }));
        Settle();
    }
};
