// The new-post panels, the edit panels and the new-message page against the fake service.
#include "ComposingFixture.h"

#include "core/models/AccountRecords.h"

#include <QSignalSpy>

namespace {
class PostTest : public ComposingTest
{
protected:
    void Fill(const QString &title, const QString &content, const QString &subreddit)
    {
        SetText("txtTitle", title);
        // The two panels name their content box differently, so the panel's own isLinkPost decides
        // which one is filled.
        SetText(panel->property("isLinkPost").toBool() ? "txtUrl" : "txtBody", content);
        SetText("txtSubReddit", subreddit);
    }
};

class EditTest : public ComposingTest
{
protected:
    std::shared_ptr<SubRedditPost> SelfPost(const QString &text)
    {
        // The text is set on the record as the service would send it, escaped, so tests can check
        // the decoding. Only the id, this text and the comments are filled in.
        auto post = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
        post->setSelfPostText(text);
        return post;
    }
};

class MessageTest : public ComposingTest
{
protected:
    void SetUp() override
    {
        ComposingTest::SetUp();
        // The name passed here does not reach the recipient box; that follows the view model's
        // profile, as the first test below shows.
        ASSERT_TRUE(frame->Navigate(QStringLiteral("NewMessageView"), QStringLiteral("quietfern")));
        // No panel is opened in this suite, so Part searches this page. The pointer is meant for
        // the time before a successful send, which navigates away.
        page = frame->Content();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->property("viewModel").value<QObject *>(), vm.get());
    }
    // Without a name the profile has no data object at all, which differs from data with an empty
    // name.
    static std::shared_ptr<ProfileModel> Profile(std::optional<QString> name)
    {
        auto profile = std::make_shared<ProfileModel>();
        if (name) {
            auto data = std::make_shared<ProfileModel::Data>();
            data->name = *name;
            profile->setData(data);
        }
        return profile;
    }
    void Send() { Click("btnSend"); }
    QQuickItem *page = nullptr;
};
} // namespace

TEST_F(PostTest, SubredditBoxIsFilledOnceFromTheLink)
{
    // The link hub gives the bare name, or nothing for the front page, "all" and the saved list.
    for (const QString &url : {QStringLiteral("pics"), QString()}) {
        // The second round passes an empty address and expects an empty box, not the panel's
        // default text.
        ASSERT_TRUE(Open(QStringLiteral("NewPostSelfTextPanel"), QStringLiteral("selftextpost"), url));
        EXPECT_EQ(Text("txtSubReddit"), url);
        // Typing does not go back to the link, and the link does not follow later.
        SetText("txtSubReddit", QStringLiteral("typed"));
        EXPECT_EQ(vm->TappedLink()->Url(), url);
        // This changes the link after the box was filled; a live binding would overwrite the typed
        // text here.
        vm->TappedLink()->setUrl(QStringLiteral("other"));
        EXPECT_EQ(Text("txtSubReddit"), QLatin1String("typed"));
        // Each round needs a new panel, because the box takes its text from the link when the
        // panel is set up.
        delete panel.data();
    }
    QQmlComponent component(engine.get(), platform::Frame::RegisteredPageTypes().value(QStringLiteral("NewLinkPostPanel")));
    // Made without Open, so it gets neither a view model nor a link and the box keeps its default.
    // Storing it in `panel` lets Text find the box and TearDown delete it.
    panel = qobject_cast<QQuickItem *>(component.create(engine->rootContext()));
    ASSERT_TRUE(panel);
    EXPECT_EQ(Text("txtSubReddit"), QLatin1String("subreddit"));
}

TEST_F(PostTest, EveryFieldIsRequired)
{
    for (const char *type : {"NewPostSelfTextPanel", "NewLinkPostPanel"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(Open(QString::fromLatin1(type), QStringLiteral("selftextpost"), QStringLiteral("pics")));
        const QString values[3] = {QStringLiteral("T"), QStringLiteral("https://x.example/"), QStringLiteral("pics")};
        for (int missing = 0; missing < 3; ++missing) {
            // Rounds 0, 1 and 2 leave out the title, the content and the subreddit in turn. All
            // three boxes are written again each time, so the gap of the round before is closed.
            Fill(missing == 0 ? QString() : values[0], missing == 1 ? QString() : values[1], missing == 2 ? QString() : values[2]);
            Click("btnSubmit");
            // Submitting disables the button and starts the ring, so an enabled button and a still
            // ring right after the click mean that nothing was started.
            EXPECT_TRUE(Enabled("btnSubmit"));
            EXPECT_FALSE(Part("submitPostProgressRing")->property("running").toBool());
        }
        delete panel.data();
    }
    // Covers all six clicks, three on each of two panels. A missing field is turned down silently,
    // without a dialog.
    EXPECT_TRUE(Posts("/api/submit").empty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(PostTest, ExactBodiesThenSubmittedAndListed)
{
    ASSERT_TRUE(Open(QStringLiteral("NewPostSelfTextPanel"), QStringLiteral("selftextpost"), QStringLiteral("pics")));
    Fill(QStringLiteral("1+1 & more"), QStringLiteral("50% off\r\nnow"), QStringLiteral("/r/pics"));
    Part("cbSendReplies")->setProperty("checked", false);
    Click("btnSubmit");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    ASSERT_EQ(Posts("/api/submit").size(), 1u);
    // The whole string is compared, so field order counts too. The line break \r\n becomes one
    // %0A, "/r/pics" is cut to "pics", the plus is sent as %2B and a space as %20, and the cleared
    // check box gives sendreplies=False.
    EXPECT_EQ(Posts("/api/submit")[0].body,
              "app=Brindlecap&kind=self&sendreplies=False&sr=pics&text=50%25%20off%0Anow&title=1%2B1%20%26%20more");
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Your post has been submitted.")});
    delete panel.data();

    ASSERT_TRUE(Open(QStringLiteral("NewLinkPostPanel"), QStringLiteral("linkpost"), QStringLiteral("pics")));
    Fill(QStringLiteral("A + B"), QStringLiteral("https://x.example/a?b=1&c=%20"), QStringLiteral("pics"));
    Click("btnSubmit");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    ASSERT_EQ(Posts("/api/submit").size(), 2u);
    // The address already contains %20, and its percent sign is encoded once more to %2520. Sent
    // as it was, the service would decode it to a space and store another address.
    EXPECT_EQ(Posts("/api/submit")[1].body,
              "app=Brindlecap&kind=link&sendreplies=True&sr=pics&url=https%3A%2F%2Fx.example%2Fa%3Fb%3D1%26c%3D%2520&title=A%20%2B%20B");
    EXPECT_EQ(Field(Posts("/api/submit")[1], QStringLiteral("url")), QLatin1String("https://x.example/a?b=1&c=%20"));

    // Both lead the subreddit's listing from now on, their texts escaped as the service sends them.
    const QString listing = testsupport::Run(RedditAPICalls::GetAsync(QStringLiteral("/r/pics/hot.json")));
    // The later post comes first in the listing. A missing "A + B" would give -1 and pass this
    // comparison, which is why the next line asks for an index of at least 0; a missing second
    // title fails here by itself.
    EXPECT_LT(listing.indexOf(QLatin1String("\"A + B\"")), listing.indexOf(QLatin1String("\"1+1 &amp; more\"")));
    EXPECT_GE(listing.indexOf(QLatin1String("\"A + B\"")), 0);
    delete panel.data();

    // The same address again: refused at status 200, and the service's reason is shown.
    dialogs.shown.clear();
    // The refusal depends on the link post above having been accepted with this same address.
    ASSERT_TRUE(Open(QStringLiteral("NewLinkPostPanel"), QStringLiteral("linkpost"), QStringLiteral("pics")));
    Fill(QStringLiteral("Again"), QStringLiteral("https://x.example/a?b=1&c=%20"), QStringLiteral("pics"));
    Click("btnSubmit");
    // The two accepted posts count as well, so the refused one is the third request.
    ASSERT_TRUE(WaitForPosts("/api/submit", 3));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialogs.shown.isEmpty(); }));
    // The service's own reason follows the panel's fixed message after an empty line.
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Error submitting post.\n\nReddit says: that link has already been submitted")});
    EXPECT_FALSE(Closed());
    // A refused post leaves the panel open with its text, so the user can correct it and submit
    // again.
    EXPECT_EQ(Text("txtTitle"), QLatin1String("Again"));
}

TEST_F(PostTest, RefusalKeepsEveryTextAndRepeatsTheSameBytes)
{
    ASSERT_TRUE(Open(QStringLiteral("NewPostSelfTextPanel"), QStringLiteral("selftextpost"), QString()));
    // An unknown subreddit is refused with status 200, as the service does.
    Fill(QStringLiteral("Title"), QStringLiteral("Body & more"), QStringLiteral("nosuchplace"));
    Click("btnSubmit");
    // Also waits until sending has ended, as the next Click requires an enabled button.
    ASSERT_TRUE(WaitForPosts("/api/submit", 1));
    // The second refusal is of another kind, an HTTP error instead of an error inside a 200 reply.
    // Both have to lead to the same message.
    service->AddFault(Once(Reply("/api/submit", 500)));
    Click("btnSubmit");
    ASSERT_TRUE(WaitForPosts("/api/submit", 2));
    EXPECT_EQ(dialogs.Count(QStringLiteral("Error submitting post.")), 2);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Text("txtTitle"), QLatin1String("Title"));
    EXPECT_EQ(Text("txtBody"), QLatin1String("Body & more"));
    EXPECT_EQ(Text("txtSubReddit"), QLatin1String("nosuchplace"));
    // Equal bodies show that a failed attempt does not change what the next one sends, for example
    // by encoding "&" twice.
    EXPECT_EQ(Posts("/api/submit")[0].body, Posts("/api/submit")[1].body);
    EXPECT_TRUE(Enabled("btnSubmit"));
    EXPECT_TRUE(Enabled("btnCancel"));
}

TEST_F(EditTest, PostBodyIsDecodedSentEncodedAndSetOnSuccess)
{
    auto post = SelfPost(QStringLiteral("Fish &amp; chips"));
    vm->SetSelectedPost(post);
    ASSERT_TRUE(Open(QStringLiteral("EditPostPanel"), QStringLiteral("editpost"), QString()));
    // The record keeps the escaped text, while the box shows it decoded. Without that step the
    // user would edit "&amp;" and it would be sent back as text.
    EXPECT_EQ(Text("txtBody"), QLatin1String("Fish & chips"));
    EXPECT_EQ(BodyText(), QLatin1String("Fish & chips"));

    // Status 200 alone does not mean success: this body says false, and the edit has to count as
    // refused.
    service->AddFault(Once(Reply("/api/editusertext", 200, R"({"jquery": [], "success": false})")));
    Click("btnSubmit");
    ASSERT_TRUE(WaitForPosts("/api/editusertext", 1));
    EXPECT_EQ(dialogs.Count(QStringLiteral("Error submitting post edit.")), 1);
    EXPECT_EQ(post->selfPostText(), QLatin1String("Fish &amp; chips"));

    // The fault was good for one request, so the same click now reaches the service's normal
    // answer.
    Click("btnSubmit");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    ASSERT_EQ(Posts("/api/editusertext").size(), 2u);
    // The decoded "&" is sent as %26, and the id is the article with the prefix t3_ for a post.
    EXPECT_EQ(Posts("/api/editusertext")[1].body, "text=Fish%20%26%20chips&thing_id=t3_as400");
    // After success the record holds the text as typed, no longer the escaped form it was loaded
    // with.
    EXPECT_EQ(post->selfPostText(), QLatin1String("Fish & chips"));
    EXPECT_EQ(dialogs.Count(QStringLiteral("Your edit has been submitted.")), 1);
}

TEST_F(EditTest, PostPanelWithoutAPostClosesUnsent)
{
    // The view model starts with an empty post record; none at all is the same.
    ASSERT_TRUE(Open(QStringLiteral("EditPostPanel"), QStringLiteral("editpost"), QString()));
    // No wait is needed: the panel has closed by the time Open returns. The item itself still
    // exists, so Open's result is not null.
    EXPECT_TRUE(Closed());
    delete panel.data();
    vm->SetSelectedPost(nullptr);
    vm->TappedLink()->setIsPanelOpen(true);
    ASSERT_TRUE(Open(QStringLiteral("EditPostPanel"), QStringLiteral("editpost"), QString()));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Posts("/api/editusertext").empty());
}

TEST_F(EditTest, CommentIsFoundInEitherListAndItsRowShowsTheEdit)
{
    // The post is set as the selected one under the main page and as the selected profile post
    // under the profile page, and the panel must find the comment both times.
    const struct {
        bool inMain;
        const char *page;
    } cases[] = {{true, "PostListView"}, {false, "ProfileView"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        auto post = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
        if (c.inMain) {
            vm->SetSelectedPost(post);
        } else {
            // Clears the post left from the first round; otherwise the comment could be found
            // there and the profile list would go untested.
            vm->SetSelectedPost(nullptr);
            vm->SetSelectedProfilePost(post);
        }
        ASSERT_TRUE(frame->Navigate(QString::fromLatin1(c.page)));
        // The row is shared with the post's list, so an edit made by the panel through that list
        // shows up in this pointer.
        const auto row = post->commentList()->At(IndexOf(*post->commentList(), QStringLiteral("dp3")));
        row->setBody(QStringLiteral("Level 3 &lt;edited&gt;"));
        ASSERT_TRUE(Open(QStringLiteral("EditCommentPanel"), QStringLiteral("editcomment"), QStringLiteral("t1_dp3")));
        EXPECT_EQ(Text("txtBody"), QLatin1String("Level 3 <edited>"));
        // Connected after setBody above, so the signal recorded for "body" comes from the edit and
        // not from the preparation.
        QSignalSpy changes(row.get(), &ViewModelBase::PropertyChanged);
        SetText("txtBody", QStringLiteral("New & better"));
        Click("btnSubmit");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
        // Requests add up over both rounds, so the last one belongs to this round.
        EXPECT_EQ(Posts("/api/editusertext").back().body, "text=New%20%26%20better&thing_id=t1_dp3");
        EXPECT_EQ(row->body(), QLatin1String("New & better"));
        EXPECT_TRUE(changes.contains(QVariantList{QStringLiteral("body")}));
        delete panel.data();
    }
    // The service keeps the edit, and sends it escaped like every text.
    const auto reloaded = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
    // The local row holds the typed "New & better", but a reload brings "New &amp; better":
    // escaping happens on the way out of the service.
    EXPECT_EQ(reloaded->commentList()->At(IndexOf(*reloaded->commentList(), QStringLiteral("dp3")))->body(), QLatin1String("New &amp; better"));
}

TEST_F(EditTest, PanelsReadTheLinkTheOverlayHandsOverLate)
{
    auto post = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
    vm->SetSelectedPost(post);
    ASSERT_TRUE(frame->Navigate(QStringLiteral("PostListView")));
    // The last argument makes Open hand over the link after creation, so the panel cannot rely on
    // having the comment's id when it completes.
    ASSERT_TRUE(Open(QStringLiteral("EditCommentPanel"), QStringLiteral("editcomment"), QStringLiteral("t1_dp3"), true));
    // The box shows decoded text and the row holds it as sent, so the two are equal for a body
    // without escaped characters.
    EXPECT_EQ(Text("txtBody"), post->commentList()->At(IndexOf(*post->commentList(), QStringLiteral("dp3")))->body());
    delete panel.data();
}

TEST_F(EditTest, CommentInNeitherListClosesAfterTheMessage)
{
    vm->SetSelectedPost(LoadPost(QStringLiteral("askscience"), QStringLiteral("as400")));
    ASSERT_TRUE(Open(QStringLiteral("EditCommentPanel"), QStringLiteral("editcomment"), QStringLiteral("t1_elsewhere")));
    // Here closing has to be waited for, unlike with the missing post, as the panel shows its
    // message first.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Could not retrieve comment.")});
    EXPECT_TRUE(Posts("/api/editusertext").empty());
}

TEST_F(EditTest, RefusedCommentEditKeepsTheRecord)
{
    auto post = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
    vm->SetSelectedPost(post);
    const auto row = post->commentList()->At(IndexOf(*post->commentList(), QStringLiteral("dp1")));
    // A copy taken before the attempt, since the row itself is what a wrong update would change.
    const QString before = row->body();
    ASSERT_TRUE(Open(QStringLiteral("EditCommentPanel"), QStringLiteral("editcomment"), QStringLiteral("t1_dp1")));
    SetText("txtBody", QStringLiteral("changed"));
    // A third form of refusal: status 200 with a filled errors list. The message for comment edits
    // does not add the service's reason.
    service->AddFault(Once(Reply("/api/editusertext", 200, R"({"json": {"errors": [["RATELIMIT", "slow down", "ratelimit"]]}})")));
    Click("btnSubmit");
    ASSERT_TRUE(WaitForPosts("/api/editusertext", 1));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Error submitting comment edit.")});
    EXPECT_EQ(row->body(), before);
    EXPECT_EQ(Text("txtBody"), QLatin1String("changed"));
    EXPECT_FALSE(Closed());
}

TEST_F(MessageTest, RecipientFollowsTheProfileOneWay)
{
    // Empty even though the page was opened with a name, because no profile has been set yet.
    EXPECT_EQ(Text("txtTo"), QString());
    vm->SetProfile(Profile(QStringLiteral("quietfern")));
    EXPECT_EQ(Text("txtTo"), QLatin1String("quietfern"));
    vm->SetProfile(Profile(QStringLiteral("harrow_k")));
    EXPECT_EQ(Text("txtTo"), QLatin1String("harrow_k"));
    // A profile whose data is missing leaves the box; its data arriving fills it.
    const auto pending = Profile(std::nullopt);
    // A profile without data must not blank the box, so the name from the profile before stays.
    vm->SetProfile(pending);
    EXPECT_EQ(Text("txtTo"), QLatin1String("harrow_k"));
    pending->setData(Profile(QStringLiteral("tallgrass"))->data());
    // The test sends the signal itself, and after setData, so that whoever listens reads the new
    // name and not the missing data.
    emit pending->PropertyChanged(QStringLiteral("data"));
    EXPECT_EQ(Text("txtTo"), QLatin1String("tallgrass"));
    // Typing does not write back.
    SetText("txtTo", QStringLiteral("typed"));
    // The box follows the profile, but the profile does not follow the box.
    EXPECT_EQ(vm->Profile()->data()->name, QLatin1String("tallgrass"));
}

TEST_F(MessageTest, EveryFieldIsRequiredAndTheBodyIsExact)
{
    const QString values[3] = {QStringLiteral("quietfern"), QStringLiteral("Hi & +"), QStringLiteral("50%\nbye=now")};
    const char *boxes[3] = {"txtTo", "txtSubject", "txtMessage"};
    for (int missing = 0; missing < 3; ++missing) {
        // Fills all three boxes anew with one left empty, so each Send lacks exactly one field.
        for (int i = 0; i < 3; ++i)
            SetText(boxes[i], i == missing ? QString() : values[i]);
        Send();
    }
    // Gives a send that was wrongly started the chance to show up before the empty lists are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Posts("/api/compose").empty());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    for (int i = 0; i < 3; ++i)
        SetText(boxes[i], values[i]);
    Send();
    // A successful send leaves the page, so the page type is the sign to wait for; the boxes
    // cannot be read after that.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == QLatin1String("PostListView"); }));
    ASSERT_EQ(Posts("/api/compose").size(), 1u);
    // Each value holds characters with a meaning in a form body. "Hi & +" becomes Hi%20%26%20%2B,
    // and the "=" in the text becomes %3D, so it cannot be taken for another field.
    EXPECT_EQ(Posts("/api/compose")[0].body, "subject=Hi%20%26%20%2B&text=50%25%0Abye%3Dnow&to=quietfern");
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message sent.")});
    EXPECT_EQ(service->Messages().size(), 1u);
}

TEST_F(MessageTest, FailureKeepsTheTextsAndADoubleTapSendsOnce)
{
    SetText("txtTo", QStringLiteral("nobody_known_here"));
    SetText("txtSubject", QStringLiteral("S"));
    SetText("txtMessage", QStringLiteral("M"));
    Send();
    // The service turns down an unknown recipient by itself, so no fault is needed for the first
    // failure.
    ASSERT_TRUE(WaitForDialog(QStringLiteral("Could not send message.")));
    EXPECT_EQ(frame->CurrentPageType(), QLatin1String("NewMessageView"));
    EXPECT_EQ(Text("txtTo"), QLatin1String("nobody_known_here"));
    EXPECT_EQ(Text("txtMessage"), QLatin1String("M"));

    SetText("txtTo", QStringLiteral("quietfern"));
    // The delay keeps the first send open while the second tap is made below.
    service->AddFault(Slow("/api/compose", 300));
    Send();
    EXPECT_FALSE(Enabled("btnSend"));
    // Click would stop at the disabled button, so the handler is called directly. This checks that
    // the handler itself refuses a second send, whatever the button's state.
    QMetaObject::invokeMethod(page, "btnSend_Tapped");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == QLatin1String("PostListView"); }));
    // Two requests in all: the failed one and the delayed one. A second send from the extra tap
    // would make three.
    EXPECT_EQ(Posts("/api/compose").size(), 2u);
    // The failed attempt stored nothing, so the one message is the delayed send.
    EXPECT_EQ(service->Messages().size(), 1u);
}
