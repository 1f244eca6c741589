// The flair and update-notes panels, made from their registered markup with a TappedLink.
#include "ViewsFixture.h"
#include "Views/AccountPanels/FlairPanel.h"
#include "core/app/Navigation.h"

#include <QTest>
#include <QUrlQuery>

namespace {
// Builds the flair and update-notes panels with a shared TappedLink as their DataContext and
// follows what they ask of the test service and change on the link. A flair test first puts a post
// on the view model, because the panel asks for that post's choices while it opens; Open returns
// once that loading has ended. Which post is used depends on the page in the main frame, which
// ShowPage supplies, and without a frame it is the profile post. A successful save closes the
// panel through the link, so IsPanelOpen tells success from failure.
class FlairNotesTest : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // A new link for each test, since a successful save empties its url and type.
        link = std::make_shared<TappedLink>();
        link->setLinkType(QStringLiteral("getsetflair"));
        link->setUrl(QStringLiteral("getsetflair"));
        // Starts open, so that a close by the panel can be seen as a change.
        link->setIsPanelOpen(true);
    }
    void TearDown() override
    {
        // Navigation was given plain pointers to the frame and the view model, so it goes first.
        // The frame, made by the fixture's engine and parented to its host, goes before the base
        // takes those down.
        navigation.reset();
        frame.reset();
        ViewsTest::TearDown();
    }
    // The id is given bare; requests carry it with a prefix, so "p3" is sent as "t3_p3".
    static std::shared_ptr<SubRedditPost> Post(const QString &sub, const QString &id)
    {
        auto post = std::make_shared<SubRedditPost>();
        post->setSubReddit(sub);
        post->setArticle(id);
        return post;
    }
    // The main frame showing `pageType`, as the panel's page rule reads it.
    void ShowPage(const QString &pageType)
    {
        QQmlComponent component(engine.get());
        component.setData("import Brindlecap.Platform\nFrameBase {}", QUrl());
        // The frame and its Navigation are made on the first call; later calls just navigate the
        // same frame.
        if (!frame) {
            frame.reset(qobject_cast<platform::Frame *>(component.create()));
            ASSERT_NE(frame, nullptr);
            frame->setParentItem(host);
            navigation = std::make_unique<Navigation>(frame.get(), vm.get());
        }
        ASSERT_TRUE(frame->Navigate(pageType));
    }
    // On a failed creation the wait runs out and null is returned with the failure recorded; the
    // test itself goes on.
    FlairPanel *Open()
    {
        auto *panel = qobject_cast<FlairPanel *>(Create(QStringLiteral("FlairPanel"), {{"DataContext", QVariant::fromValue(link.get())}}));
        EXPECT_NE(panel, nullptr);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return panel && !panel->LoadingFlair(); }));
        return panel;
    }
    // A field missing from the body gives an empty string, the same as a field sent empty.
    static QString Field(const std::string &body, const char *name)
    {
        return QUrlQuery(QString::fromStdString(body)).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    }

    // The panel gets a plain pointer to this object, so the fixture has to keep it alive as long
    // as the panel.
    std::shared_ptr<TappedLink> link;
    std::unique_ptr<platform::Frame> frame;
    std::unique_ptr<Navigation> navigation;
};

TEST_F(FlairNotesTest, ChoicesInOrderEditableOrFixed)
{
    MakeViewModel();
    vm->SetSelectedProfilePost(Post(QStringLiteral("pics"), QStringLiteral("p1")));
    FlairPanel *panel = Open();
    QStringList texts;
    for (const auto &choice : panel->Choices())
        texts << choice.flair_text;
    EXPECT_EQ(texts, (QStringList{"Discussion", "Official", "Question"}));
    // Loading the choices must not pick one.
    EXPECT_EQ(panel->SelectedIndex(), -1);
    struct Case {
        int row;
        QString text;
        bool readOnly;
    };
    // Row 1 is visited twice, first with nothing selected and then after the editable row 0, so
    // the field has to turn read-only and editable again in both directions.
    for (const Case &c : {Case{1, "Official", true}, {0, "Discussion", false}, {1, "Official", true}, {2, "Question", false}}) {
        panel->SetSelectedIndex(c.row);
        EXPECT_EQ(Named("txtFlair")->property("text").toString(), c.text);
        EXPECT_EQ(Named("txtFlair")->property("readOnly").toBool(), c.readOnly) << c.row;
    }
}

TEST_F(FlairNotesTest, NoChoicesMeansSaveDoesNothing)
{
    MakeViewModel();
    // A subreddit without flair; a post whose id is not one (sent as it came, it added a field) is
    // never asked about.
    for (const auto &[sub, id] : {std::pair{"noflair", "p2"}, {"pics", "p2&link=t3_other"}}) {
        SCOPED_TRACE(id);
        // The log holds requests from the round before, which would blur the checks for absent
        // ones.
        service->ClearRequests();
        vm->SetSelectedProfilePost(Post(QString::fromLatin1(sub), QString::fromLatin1(id)));
        FlairPanel *panel = Open();
        EXPECT_TRUE(panel->Choices().isEmpty());
        Click("btnSave");
        // Gives a wrongly sent save time to reach the service before its absence is checked.
        QTest::qWait(100);
        EXPECT_TRUE(service->Requests("/r/" + std::string(sub) + "/api/selectflair").empty());
        // The malformed id must stop even the request for choices. For "noflair" that request is
        // allowed, so just the save is checked.
        if (std::string(sub) == "pics")
            EXPECT_TRUE(service->Requests("/r/pics/api/flairselector").empty());
        EXPECT_TRUE(link->IsPanelOpen());
    }
}

TEST_F(FlairNotesTest, TextReachesTheServiceWholeAndThePostShowsIt)
{
    MakeViewModel();
    auto post = Post(QStringLiteral("pics"), QStringLiteral("p3"));
    vm->SetSelectedProfilePost(post);
    FlairPanel *panel = Open();
    panel->SetSelectedIndex(0);
    // An unescaped "&" would end the field early, a bare "+" could be read as a space, and
    // decoding twice would turn "%20" into one.
    const QString text = QStringLiteral("R&D + 100%20 ok");
    // Set after the row, because selecting a row puts that choice's own text in the field.
    panel->SetFlairText(text);
    // Raised beforehand so that the save has a flag to lower, which then shows up in the recorded
    // order.
    link->setIsLoading(true);
    QStringList order;
    QObject::connect(link.get(), &ViewModelBase::PropertyChanged, link.get(), [&order](const QString &p) { order << p; });
    Click("btnSave");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !link->IsPanelOpen(); }));
    EXPECT_EQ(service->Flair("t3_p3"), text.toStdString());
    const auto sent = service->Requests("/r/pics/api/selectflair");
    ASSERT_EQ(sent.size(), 1u);
    // The template is still the one of row 0, although its text was replaced.
    EXPECT_EQ(Field(sent[0].body, "flair_template_id"), QStringLiteral("tmpl-discussion"));
    EXPECT_EQ(Field(sent[0].body, "link"), QStringLiteral("t3_p3"));
    EXPECT_EQ(post->linkFlair(), text);
    EXPECT_TRUE(post->isLinkFlairPresent());
    EXPECT_EQ(dialogs->shown, QStringList{QStringLiteral("Flair has been set.")});
    // The panel closes before the url and type are emptied, so an open panel does not see its link
    // go blank.
    EXPECT_EQ(order, (QStringList{"IsPanelOpen", "IsLoading", "Url", "LinkType"}));
    EXPECT_TRUE(link->Url().isEmpty());
    EXPECT_TRUE(link->LinkType().isEmpty());
}

TEST_F(FlairNotesTest, PostPagesUseTheSelectedPostOthersTheProfilePost)
{
    MakeViewModel();
    // The two posts differ in id alone, so the request body tells which one the panel took.
    vm->SetSelectedPost(Post(QStringLiteral("pics"), QStringLiteral("list1")));
    vm->SetSelectedProfilePost(Post(QStringLiteral("pics"), QStringLiteral("prof1")));
    struct Case {
        QString page;
        QString link;
    };
    for (const Case &c : {Case{"PostListView", "link=t3_list1"}, {"FlipviewMainView", "link=t3_list1"}, {"ProfileView", "link=t3_prof1"}}) {
        service->ClearRequests();
        // The page must be showing before the panel opens, since the panel picks its post while
        // loading.
        ShowPage(c.page);
        Open();
        const auto asked = service->Requests("/r/pics/api/flairselector");
        ASSERT_EQ(asked.size(), 1u) << c.page.toStdString();
        EXPECT_EQ(asked[0].body, c.link.toStdString()) << c.page.toStdString();
        delete view;
        // Cleared with the item it pointed to, so nothing later in the fixture reaches the deleted
        // panel.
        view = nullptr;
    }
}

TEST_F(FlairNotesTest, FailuresKeepThePanel)
{
    MakeViewModel();
    vm->SetSelectedProfilePost(Post(QStringLiteral("pics"), QStringLiteral("p4")));
    FlairPanel *panel = Open();
    panel->SetSelectedIndex(2);
    // Added after Open, so the choices load normally and the save is what fails.
    service->AddFault(Reply("/r/pics/api/selectflair", 500));
    Click("btnSave");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialogs->shown.isEmpty(); }));
    EXPECT_EQ(dialogs->shown, QStringList{QStringLiteral("Error setting flair.")});
    EXPECT_TRUE(link->IsPanelOpen());
    // The choice is kept and Saving has ended, which lets the user try again.
    EXPECT_EQ(panel->SelectedIndex(), 2);
    EXPECT_FALSE(panel->Saving());

    // A failed choice list is silent and empty.
    delete view;
    view = nullptr;
    // Has to be in place before Open, because the request for choices goes out during it.
    service->AddFault(Reply("/r/pics/api/flairselector", 500));
    dialogs->shown.clear();
    EXPECT_TRUE(Open()->Choices().isEmpty());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(FlairNotesTest, RefusedSubredditNameSendsNothing)
{
    MakeViewModel();
    // Joined into a path unchecked, this name would climb out of "/r/".
    vm->SetSelectedProfilePost(Post(QStringLiteral("../api/evil"), QStringLiteral("p5")));
    FlairPanel *panel = Open();
    EXPECT_TRUE(panel->Choices().isEmpty());
    for (const auto &request : service->Requests())
        EXPECT_EQ(request.path.find("evil"), std::string::npos) << request.target;
}

TEST_F(FlairNotesTest, UpdateNotesOneListItemFromStartUpAndSettings)
{
    // Set before the view model is made, because start-up is when the flag opens the notes.
    App::SetShowUpdateNotes(true);
    MakeViewModel();
    EXPECT_TRUE(vm->calls.contains(QStringLiteral("OpenCommand(%1,,)").arg(int(ViewCommand::Kind::ShowUpdateNotes))));
    // The flag belongs to App, not to this fixture, so it is put back for the tests that follow.
    App::SetShowUpdateNotes(false);

    QQuickItem *panel = Create(QStringLiteral("UpdateNotesPanel"), {{"DataContext", QVariant::fromValue(link.get())}});
    ASSERT_NE(panel, nullptr);
    const QString notes = panel->property("Notes").toString();
    EXPECT_TRUE(notes.startsWith(QStringLiteral("- ")));
    EXPECT_TRUE(notes.endsWith(QStringLiteral("\r\n")));
    // Together with the start and end checked above, a single line break means exactly one list
    // item.
    EXPECT_EQ(notes.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(Named("tbMarkdown")->property("markdown").toString(), notes);
    EXPECT_GT(Named("tbMarkdown")->implicitHeight(), 0);
}
} // namespace
