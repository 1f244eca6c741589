// The content control over a post with the text panels: the choice, a fresh panel per load, the
// NSFW cover, the linked-post prompt and links in a self post.
#include "ViewsFixture.h"
#include "Views/TextContentPanels/TextContentPanel.h"
#include "CustomControls/ContentControl.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_TextContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)

namespace {
class TextPanelsTest : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.TextContentPanels"));
    }
    // A content control as the post views declare it, showing `post`.
    customcontrols::ContentControl *Show(SubRedditPost *post)
    {
        QQmlComponent component(engine.get());
        component.setData(R"(
            import QtQuick
            import Brindlecap.CustomControls
            import Brindlecap.AttachedProperties
            import Brindlecap.Views.TextContentPanels
            ContentControl {
                id: control
                property var post
                width: 400; height: 500
                content: post
                contentTemplateSelector: FlipViewContentDataTemplateSelector {}
                FlipViewLoadTriggerProperty.loadContent: control.post ? control.post.LoadContent : false
            })", QUrl(QStringLiteral("qrc:/text-panels-test.qml")));
        auto *control = qobject_cast<customcontrols::ContentControl *>(component.createWithInitialProperties(
            {{QStringLiteral("post"), QVariant::fromValue(static_cast<QObject *>(post))}}));
        EXPECT_TRUE(control) << component.errorString().toStdString();
        control->setParentItem(window->contentItem());
        created << control;
        Settle();
        return control;
    }
    static QString Panel(customcontrols::ContentControl *control)
    {
        return control->ContentItem() ? control->ContentItem()->objectName() : QString();
    }
    static std::shared_ptr<SubRedditPost> Kind(const char *kind, bool nsfw = false, bool filter = false)
    {
        auto post = Post(QStringLiteral("A post"));
        const QByteArray k(kind);
        post->setIsSelfPost(k.startsWith("self"));
        post->setSelfPostText(k == "self" ? QStringLiteral("Some [link](https://example.org/a) here") : QString());
        post->setIsImage(k == "image");
        post->setIsLinkedPost(k == "linked");
        post->setNsfw(nsfw);
        post->setFilternsfw(filter);
        post->setLoadContent(true);
        return post;
    }
};
} // namespace

TEST_F(TextPanelsTest, PanelFollowsThePostAndIsFreshPerLoad)
{
    Start();
    const struct {
        const char *kind;
        bool nsfw, filter;
        const char *panel;
    } cases[] = {
        {"self", false, false, "SelfPostContentPanel"},
        {"selfempty", false, false, "SelfPostNoTextContentPanel"},
        {"linked", false, false, "LinkedPostContentPanel"},
        {"self", true, true, "NSFWContentPanel"},
        {"self", true, false, "SelfPostContentPanel"},
        // Media panels not there yet are stood in for.
        {"image", false, false, "MediaPlaceholderPanel"},
        {"none", false, false, "LoadingContentPanel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.panel);
        auto post = Kind(c.kind, c.nsfw, c.filter);
        auto *control = Show(post.get());
        EXPECT_EQ(Panel(control), QString::fromLatin1(c.panel));
        QPointer<QQuickItem> first = control->ContentItem();
        post->setLoadContent(false);
        EXPECT_EQ(Panel(control), QStringLiteral("LoadingContentPanel"));
        post->setLoadContent(true);
        EXPECT_EQ(Panel(control), QString::fromLatin1(c.panel));
        EXPECT_NE(control->ContentItem(), first.data()); // a new panel, not the old one again
        delete control;
    }
}

TEST_F(TextPanelsTest, CoverRevealsItsOwnPostOnce)
{
    auto &m = Start();
    // The viewer's post, not the flip view's, is the one on the panel.
    auto flip = Kind("self");
    auto single = Kind("self", true, true);
    m.SetSelectedPost(flip);
    m.SetSelectedProfilePost(single);
    auto *control = Show(single.get());
    ASSERT_EQ(Panel(control), QStringLiteral("NSFWContentPanel"));
    auto *cover = qobject_cast<TextContentPanel *>(control->ContentItem());
    QPointer<TextContentPanel> coverAlive(cover);
    QSignalSpy loads(single.get(), &SubRedditPost::LoadContentChanged);
    // Every panel shown, in order: the scaled wait can end while the click settles.
    QStringList shown;
    QObject::connect(control, &customcontrols::ContentControl::ContentItemChanged, control, [&] { shown << Panel(control); });
    Click(Named(cover, QStringLiteral("rootGrid")));
    EXPECT_FALSE(single->filternsfw());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Panel(control) == QLatin1String("SelfPostContentPanel"); }));
    // The wait showed the loading panel, then the post's own (with nothing between each choice).
    shown.removeAll(QString());
    EXPECT_EQ(shown, (QStringList{"LoadingContentPanel", "SelfPostContentPanel"}));
    EXPECT_EQ(loads.count(), 2);
    EXPECT_TRUE(flip->LoadContent());
    // The cover's second tap does nothing.
    if (coverAlive) {
        coverAlive->revealNsfw();
        EXPECT_EQ(loads.count(), 2);
    }
    auto again = Kind("self", true, true);
    auto *second = Show(again.get());
    auto *panel = qobject_cast<TextContentPanel *>(second->ContentItem());
    ASSERT_TRUE(panel);
    panel->revealNsfw();
    EXPECT_FALSE(panel->TapsEnabled());
    QSignalSpy againLoads(again.get(), &SubRedditPost::LoadContentChanged);
    panel->revealNsfw();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return again->LoadContent() && againLoads.count() == 1; }));
}

TEST_F(TextPanelsTest, LinkedPostLoadsOrSaysItFailed)
{
    DialogAnswerer dialogs;
    auto &m = Start();
    auto list = std::make_shared<SubRedditPostCollection>();
    auto linking = Kind("linked");
    linking->setPostUrl(QString::fromStdString(service->BaseUrl()) + QStringLiteral("/r/pics/comments/cm1/slug/"));
    list->Add(linking);
    m.SetPostList(list);
    m.SetSelectedPost(linking);
    frame->Navigate(QStringLiteral("PostListView"));
    // Answered late; however fast it is, the inserted post replaces the prompt, so the prompt's
    // states are taken as it goes through them, never read after the click.
    fakeservice::Fault slow;
    slow.path = "/r/pics/comments/cm1*";
    slow.delayMs = 500;
    slow.times = 1;
    service->AddFault(slow);
    auto *control = Show(linking.get());
    QPointer<TextContentPanel> prompt = qobject_cast<TextContentPanel *>(control->ContentItem());
    ASSERT_TRUE(prompt);
    QList<std::pair<bool, bool>> states; // loading, text shown
    QObject::connect(prompt, &TextContentPanel::StateChanged, prompt, [&states, p = prompt.data()] {
        const QQuickItem *text = Named(p, QStringLiteral("spText"));
        states.append({p->Loading(), text && text->isVisible()});
    });
    Click(Named(prompt, QStringLiteral("rootGrid")));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m.SelectedPost()->article() == QLatin1String("cm1"); }));
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first(), std::make_pair(true, false)) << "the ring turns and the text goes while it loads";
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // A link the service does not answer: said, the ring stops and the prompt takes taps again.
    auto broken = Kind("linked");
    broken->setPostUrl(QString::fromStdString(service->BaseUrl()) + QStringLiteral("/r/pics/comments/nosuch/slug/"));
    m.SetSelectedPost(broken);
    auto *failing = Show(broken.get());
    QPointer<TextContentPanel> panel = qobject_cast<TextContentPanel *>(failing->ContentItem());
    ASSERT_TRUE(panel);
    testsupport::Run(panel->LoadLinkedPost());
    EXPECT_EQ(dialogs.shown, QStringList{"Error loading post."});
    ASSERT_TRUE(panel) << "a failed load keeps the prompt";
    EXPECT_FALSE(panel->Loading());
    EXPECT_TRUE(panel->TapsEnabled());
    EXPECT_TRUE(Named(panel, QStringLiteral("spText"))->isVisible());
}

TEST_F(TextPanelsTest, SelfPostLinksOpenAsLinks)
{
    auto &m = Start();
    auto post = Kind("self");
    auto *control = Show(post.get());
    auto *panel = qobject_cast<TextContentPanel *>(control->ContentItem());
    ASSERT_TRUE(panel);
    // Even a command-like text is a link here.
    panel->MarkdownTextBlock_OnMarkdownLinkTapped(QStringLiteral("https://example.org/a"));
    panel->MarkdownTextBlock_OnMarkdownLinkTapped(QString::fromUtf8("deletecomment\u014At1_x"));
    EXPECT_TRUE(m.calls.contains(QStringLiteral("LinkTapped(0,,https://example.org/a)"))) << m.calls.join('\n').toStdString();
    EXPECT_TRUE(m.calls.contains(QString::fromUtf8("LinkTapped(0,,deletecomment\u014At1_x)")));
}
