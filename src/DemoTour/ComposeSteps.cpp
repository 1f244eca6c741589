// Composing: a reply typed with formatting and its preview, the reply placed under its parent,
// a new text post in a subreddit, a new message to a user.
#include "DemoTour/DemoTour.h"

#include "core/app/Navigation.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
const QString kParent = QStringLiteral("dp2");

qsizetype IndexOf(const CommentCollection &list, const QString &id)
{
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (list.At(i)->id() == id)
            return i;
    return -1;
}

// The shown one of the flip view's items of that name.
QQuickItem *VisibleItem(Tour &tour, const QString &name)
{
    QList<QQuickItem *> queue{tour.Window()->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == name && item->isVisible()) {
            const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (at.x() >= 0 && at.x() < tour.Window()->width() && at.y() >= 0 && at.y() < tour.Window()->height())
                return item;
        }
        queue << item->childItems();
    }
    return nullptr;
}

QCoro::Task<> EditorPreview(Tour &tour)
{
    co_await tour.WaitFor([] { return MainViewModel::Instance().Current() != nullptr; }, QStringLiteral("the main page"));
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return vm->StartUpFinished() && !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0; },
                          QStringLiteral("the start-up"));
    co_await tour.Settle(1000ms);
    tour.ClearOverlays();
    // The demo thread ten deep, beside the list, so the reply lands in the shown comments. The
    // insert is dropped when the list changed while the post loaded: asked again then.
    const auto shown = [&] {
        const auto post = vm->SelectedPost();
        return post && post->article() == QLatin1String("as400") && post->commentList() && IndexOf(*post->commentList(), kParent) >= 0;
    };
    for (int attempt = 0; attempt < 4 && !shown(); ++attempt) {
        co_await vm->LoadAndInsertLinkedPost(ServiceHosts::PublicWebHost() + QStringLiteral("/r/askscience/comments/as400/"), true);
        co_await tour.Settle(500ms);
    }
    co_await tour.WaitFor(shown, QStringLiteral("the comments of as400"), 5s);
    co_await tour.Settle(600ms);
    QQuickItem *showComments = nullptr;
    co_await tour.WaitFor([&] { return (showComments = VisibleItem(tour, QStringLiteral("btnShowPost"))) != nullptr; },
                          QStringLiteral("the show-comments button"));
    co_await tour.Click(showComments);
    co_await tour.Settle(1000ms);
    const auto list = vm->SelectedPost()->commentList();
    co_await vm->OpenCommand(ViewCommand::Kind::CommentPost, QStringLiteral("t1_") + kParent, list->At(IndexOf(*list, kParent))->body());
    co_await tour.WaitFor([&] { return tour.FindItem(QStringLiteral("txtBody")) != nullptr; }, QStringLiteral("the new-comment panel"));
    tour.Item(QStringLiteral("txtBody"))
        ->setProperty("text", QStringLiteral("That matches what I saw, **mostly**:\n\n"
                                             "- the first run was slow\n- the second was not\n\n"
                                             "> the cache was cold\n\n"
                                             "More in [the notes](https://example.org/notes)."));
    QQuickItem *preview = tour.Item(QStringLiteral("txtMarkdown"));
    co_await tour.WaitFor([&] { return preview->property("markdown").toString().contains(QLatin1String("**mostly**")); },
                          QStringLiteral("the preview"));
    co_await tour.Settle(1000ms);
}

QCoro::Task<> CommentInserted(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    const auto list = vm->SelectedPost()->commentList();
    co_await tour.Click(tour.Item(QStringLiteral("btnSubmit")));
    co_await tour.WaitFor([&] { return !vm->TappedLink()->IsPanelOpen(); }, QStringLiteral("the panel to close after sending"));
    const qsizetype parent = IndexOf(*list, kParent);
    if (parent < 0 || parent + 1 >= list->Count() || list->At(parent + 1)->author() != QLatin1String("demo_user"))
        throw TourError("no new comment under its parent (page " + Navigation::Instance()->CurrentPageType().toStdString() + ")");
    co_await tour.Settle(1200ms);
}

QCoro::Task<> NewPost(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    vm->SetSearchedSubName(QStringLiteral("linux"));
    vm->LoadSearchedSub()->Execute(QStringLiteral("hot"));
    vm->SetSearchedSubName(QStringLiteral(""));
    co_await tour.WaitFor([&] { return vm->CurrentSubReddit() == QLatin1String("/r/linux") && !vm->IsSubLoading(); },
                          QStringLiteral("r/linux to load"));
    co_await tour.Settle(600ms);
    co_await vm->OpenCommand(ViewCommand::Kind::SelfTextPost, QString(), QString());
    co_await tour.WaitFor([&] { return tour.FindItem(QStringLiteral("txtSubReddit")) != nullptr; }, QStringLiteral("the new-post panel"));
    QQuickItem *sub = tour.Item(QStringLiteral("txtSubReddit"));
    co_await tour.WaitFor([&] { return sub->property("text").toString() == QLatin1String("linux"); }, QStringLiteral("the subreddit box"));
    tour.Item(QStringLiteral("txtTitle"))->setProperty("text", QStringLiteral("Which file system for a home server?"));
    tour.Item(QStringLiteral("txtBody"))->setProperty("text", QStringLiteral("Four disks, mostly *photos* and backups."));
    co_await tour.Settle(1000ms);
}

QCoro::Task<> NewMessage(Tour &tour)
{
    tour.ClearOverlays();
    MainPageViewModel *vm = tour.ViewModel();
    vm->GoToProfilePage()->Execute(QStringLiteral("quietfern"));
    co_await tour.WaitFor([&] { return vm->Profile() && vm->Profile()->data() && vm->Profile()->data()->name == QLatin1String("quietfern"); },
                          QStringLiteral("quietfern's profile"));
    co_await tour.Settle(600ms);
    Navigation *navigation = Navigation::Instance();
    if (!navigation)
        throw TourError("no navigation");
    MainPageViewModel::StartDetached(navigation->NavigateTo(QStringLiteral("NewMessageView"), QStringLiteral("quietfern")));
    co_await tour.WaitFor([&] { return navigation->CurrentPageType() == QLatin1String("NewMessageView") && tour.FindItem(QStringLiteral("txtTo")); },
                          QStringLiteral("the new-message page"));
    QQuickItem *to = tour.Item(QStringLiteral("txtTo"));
    co_await tour.WaitFor([&] { return to->property("text").toString() == QLatin1String("quietfern"); }, QStringLiteral("the recipient"));
    tour.Item(QStringLiteral("txtSubject"))->setProperty("text", QStringLiteral("Your fern photos"));
    tour.Item(QStringLiteral("txtMessage"))->setProperty("text", QStringLiteral("Which lens did you use for the close ones?"));
    co_await tour.Settle(1200ms);
}
} // namespace

QList<Step> ComposeSteps()
{
    return {{QStringLiteral("editor-preview"), EditorPreview},
            {QStringLiteral("comment-inserted"), CommentInserted},
            {QStringLiteral("new-post"), NewPost},
            {QStringLiteral("new-message"), NewMessage}};
}

} // namespace demotour
