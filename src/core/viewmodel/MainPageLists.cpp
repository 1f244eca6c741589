// The side list, favourites, pins, subscriptions, multireddits and subreddit search.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/App.h"
#include "core/models/RecordReaders.h"
#include "core/models/SideListOrder.h"
#include "core/service/GetSubReddits.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/ServiceRefusals.h"
#include "core/storage/ListFiles.h"
#include "core/viewmodel/Session.h"
#include "platform/TappedEventArgs.h"

#include <QCoroFuture>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {
using Entries = QList<std::shared_ptr<SubRedditInfo>>;

// The favourite flag is set here, so a fixed entry counts as a favourite without being listed in
// the favourites file. IDs and icons are left unset.
std::shared_ptr<SubRedditInfo> Fixed(const QString &name, const QString &description, const QString &url)
{
    auto entry = std::make_shared<SubRedditInfo>();
    entry->setName(name);
    entry->setDescription(description);
    entry->setUrl(url);
    entry->setFavorite(true);
    entry->setAlwaysTopOfList(true);
    entry->setIsMulti(false);
    return entry;
}

// The fixed entries in their order; without "popular" for the list built from the service.
Entries FixedEntries(bool withPopular)
{
    Entries fixed{Fixed(QStringLiteral("frontpage"), QStringLiteral("the front page of the internet"), QStringLiteral("/"))};
    if (withPopular)
        fixed << Fixed(QStringLiteral("popular"), QStringLiteral("popular posts"), QStringLiteral("/r/popular"));
    // The account name is read at each call, so the saved path follows the current account: for
    // the name abc it is /user/abc/saved/. A stored path is never reused, because
    // LoadSubRedditsFromFile swaps the stored fixed entries for new ones.
    fixed << Fixed(QStringLiteral("all"), QStringLiteral("all subreddits"), QStringLiteral("/r/all/"))
          << Fixed(QStringLiteral("saved"), QStringLiteral("saved"),
                   QStringLiteral("/user/") + vmsession::AccountName().value_or(QString()) + QStringLiteral("/saved/"));
    return fixed;
}

// "popular" is left out on purpose of the rules that use this: a stored list without it is still
// accepted, while a missing "frontpage", "all" or "saved" rejects the list.
bool IsFixedName(const QString &name)
{
    return name == u"frontpage" || name == u"all" || name == u"saved";
}

// Compares names, not pointers, since favourites read from their own file are different objects
// from the side list's entries. The match is case-sensitive; a null list holds nothing and null
// elements are skipped.
bool Holds(const SubRedditInfoCollection *favourites, const QString &name)
{
    if (!favourites)
        return false;
    return std::any_of(favourites->begin(), favourites->end(), [&](const auto &f) { return f && f->Name() == name; });
}

// With duplicate names the first index is returned; -1 means the name is not listed, so callers
// test for >= 0 before removing.
qsizetype IndexByName(const SubRedditInfoCollection &list, const QString &name)
{
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (list.At(i) && list.At(i)->Name() == name)
            return i;
    return -1;
}

// Appends without clearing, so a caller that replaces the list must clear it first. The entries
// are shared, not copied.
void Fill(SubRedditInfoCollection &list, const Entries &entries)
{
    for (const auto &entry : entries)
        list.Add(entry);
}
} // namespace

// Returns the list instead of showing it: m_SubRedditList is untouched here, while favSubs and the
// pinned list are set on the way. A null result means nothing usable was stored or the view model
// has gone.
QCoro::Task<std::shared_ptr<SubRedditInfoCollection>> MainPageViewModel::LoadSubRedditsFromFile()
{
    // The view model can be destroyed while the coroutine is suspended, so self is tested before
    // members are touched again.
    QPointer<MainPageViewModel> self(this);
    auto stored = co_await SaveLoadFavSubs::LoadFullSubRedditList();
    if (!self || !stored)
        co_return std::shared_ptr<SubRedditInfoCollection>();
    auto favourites = co_await SaveLoadFavSubs::LoadFavSubs();
    if (!self)
        co_return std::shared_ptr<SubRedditInfoCollection>();
    favSubs = favourites;
    // The copied list can lose elements without changing the stored collection, but its entries
    // are shared, so the flag changes below reach both.
    Entries rest = stored->Items();
    for (const auto &entry : rest) {
        // The favourites file overrides the stored flag in both directions; a fixed entry keeps
        // its flag even when that file does not name it.
        if (Holds(favSubs.get(), entry->Name()))
            entry->setFavorite(true);
        else if (!IsFixedName(entry->Name()))
            entry->setFavorite(false);
    }
    for (const char *name : {"frontpage", "all", "saved"}) {
        const auto it = std::find_if(rest.begin(), rest.end(), [&](const auto &e) { return e->Name() == QLatin1String(name); });
        if (it == rest.end())
            co_return std::shared_ptr<SubRedditInfoCollection>(); // a side list without a fixed entry is not used
        rest.erase(it);
    }
    const auto popular = std::find_if(rest.begin(), rest.end(), [](const auto &e) { return e->Name() == u"popular"; });
    if (popular != rest.end())
        rest.erase(popular);
    // Stored all, pics, frontpage, popular, saved leaves only pics to sort, and the result is
    // frontpage, popular, all, saved, pics.
    Entries ordered = FixedEntries(true);
    ordered << SideListOrder::Sorted(rest);
    auto pins = co_await SaveLoadFavSubs::LoadPinnedSubs();
    if (!self)
        co_return std::shared_ptr<SubRedditInfoCollection>();
    SetPinnedSubRedditList(pins);
    co_return std::make_shared<SubRedditInfoCollection>(ordered);
}

// The list is emptied before the request, so it stays empty if the service gives no list.
// UpdateSavedSubRedditList is the variant that keeps the old entries on show.
QCoro::Task<> MainPageViewModel::LoadSubRedditsFromReddit()
{
    QPointer<MainPageViewModel> self(this);
    // Each builder of the side list takes a new number and compares it after its request. If this
    // load took 5 and LoadMultiReddits then took 6, the reply arriving here sees 5 against 6 and
    // is dropped.
    const auto generation = ++m_sideListGeneration;
    // Kept apart from m_sideListGeneration because UpdateSavedSubRedditList raises that counter
    // without showing a loading state, so the two can differ.
    m_loadingSubsGeneration = generation;
    SetLoadingSubs(true);
    // A local object, so it is destroyed at whichever co_return ends the load, early exits
    // included.
    LoadingSubsEnd end{self, generation};
    m_SubRedditList->Clear();
    favSubs = co_await SaveLoadFavSubs::LoadFavSubs();
    if (!self)
        co_return;
    auto list = co_await GetSubReddits::GetSubList();
    if (!self || !list || generation != m_sideListGeneration)
        co_return; // failed (the loader said so), or a later builder owns the list now
    for (const auto &entry : *list)
        if (Holds(favSubs.get(), entry->Name()))
            entry->setFavorite(true);
    Entries fixed = FixedEntries(false);
    // Only the service's entries are sorted; the fixed ones go in front, so their places do not
    // depend on the sort order.
    Fill(*m_SubRedditList, fixed + SideListOrder::Sorted(*list));
    auto pins = co_await SaveLoadFavSubs::LoadPinnedSubs();
    if (!self)
        co_return;
    SetPinnedSubRedditList(pins);
    // Written once the fixed entries are in, since LoadSubRedditsFromFile rejects a list that
    // lacks one of the three required names.
    co_await SaveLoadFavSubs::SaveFullSubRedditList(m_SubRedditList);
}

// A quiet refresh: the shown list stays until a complete new one is ready, and is replaced and
// saved only when something visible differs.
QCoro::Task<> MainPageViewModel::UpdateSavedSubRedditList()
{
    QPointer<MainPageViewModel> self(this);
    const auto generation = ++m_sideListGeneration;
    auto favourites = co_await SaveLoadFavSubs::LoadFavSubs();
    auto list = co_await GetSubReddits::GetSubList();
    if (!self || !list || generation != m_sideListGeneration)
        co_return;
    for (const auto &entry : *list)
        if (Holds(favourites.get(), entry->Name()))
            entry->setFavorite(true);
    const Entries fresh = FixedEntries(true) + SideListOrder::Sorted(*list);
    // Comparing sizes first keeps At(i) within bounds below. With ten subscriptions, a list from
    // LoadSubRedditsFromReddit has 13 entries and the fresh one 14, because only the latter
    // includes "popular", so it counts as changed.
    bool changed = fresh.size() != m_SubRedditList->Count();
    for (qsizetype i = 0; !changed && i < fresh.size(); ++i) {
        const auto &shown = m_SubRedditList->At(i);
        // Order matters here, as entries are compared position by position. A new description or
        // icon alone does not trigger a rebuild.
        changed = shown->Name() != fresh[i]->Name() || shown->Favorite() != fresh[i]->Favorite();
    }
    if (!changed)
        co_return;
    m_SubRedditList->Clear();
    Fill(*m_SubRedditList, fresh);
    co_await SaveLoadFavSubs::SaveFullSubRedditList(m_SubRedditList);
}

// Turns a raw pointer from the view into the owning one by comparing addresses. The argument is
// never dereferenced, so a pointer that is not in the list simply gives null.
std::shared_ptr<SubRedditInfo> MainPageViewModel::ListedEntry(const QObject *entry) const
{
    if (!entry || !m_SubRedditList)
        return nullptr;
    for (const auto &listed : *m_SubRedditList)
        if (listed.get() == entry)
            return listed;
    return nullptr;
}

// True means the entry was dealt with and the favourites may be saved, even if it did not move.
// The favourite flag must already have its new value, because the order is computed from it.
bool MainPageViewModel::SortSubs(std::shared_ptr<SubRedditInfo> entry)
{
    if (!entry || !m_SubRedditList)
        return false;
    const Entries order = SideListOrder::Sorted(m_SubRedditList->Items());
    // Fixed entries never move and cannot lose their favourite state: a cleared flag is set again.
    if (IsFixedName(entry->Name())) {
        if (!entry->Favorite())
            entry->setFavorite(true);
        return true;
    }
    const qsizetype present = m_SubRedditList->Items().indexOf(entry);
    if (present < 0)
        return false;
    // The target is an index in the full order, which still includes the entry, so it fits once
    // the old position is removed. If c in a, b, c now sorts first, it is removed at 2 and
    // inserted at 0.
    const qsizetype target = order.indexOf(entry);
    m_SubRedditList->RemoveAt(present);
    m_SubRedditList->Insert(target, entry);
    return true;
}

// Brings favSubs into line with the entry's flag and writes it. The entry must not be null. When
// the entry is no favourite and was not in favSubs either, saveWhenNoneRemoved decides whether the
// file is still written.
QCoro::Task<> MainPageViewModel::SaveFavourite(std::shared_ptr<SubRedditInfo> entry, bool saveWhenNoneRemoved)
{
    if (!favSubs)
        favSubs = std::make_shared<SubRedditInfoCollection>();
    if (!entry->Favorite()) {
        const qsizetype at = IndexByName(*favSubs, entry->Name());
        if (at >= 0)
            favSubs->RemoveAt(at);
        else if (!saveWhenNoneRemoved)
            co_return;
    } else if (!Holds(favSubs.get(), entry->Name())) {
        // The favourites share the side list's object; the name test above keeps duplicates out.
        favSubs->Add(entry);
    }
    co_await SaveLoadFavSubs::SaveMySubRedditList(favSubs);
}

QCoro::Task<> MainPageViewModel::ReSortSubRedditList(QVariant tapArgs)
{
    auto *args = tapArgs.value<platform::TappedEventArgs *>();
    // The pointer is null when the variant holds another type. Taps whose source name lacks
    // "Filled" are left unhandled.
    if (!args || !args->OriginalSourceName.contains(QLatin1String("Filled")))
        co_return;
    auto entry = ListedEntry(args->Entry.value<QObject *>());
    if (!entry || !SortSubs(entry))
        co_return;
    // Set before the first suspension, since args is a raw pointer this coroutine does not own.
    args->Handled = true;
    co_await SaveFavourite(entry, true);
}

// The coroutine overload receives a shared pointer, which keeps the entry alive while the save is
// pending, even if the list is rebuilt.
void MainPageViewModel::ResortSubRedditList2(SubRedditInfo *entry)
{
    StartDetached(ResortSubRedditList2(ListedEntry(entry)));
}

QCoro::Task<> MainPageViewModel::ResortSubRedditList2(std::shared_ptr<SubRedditInfo> entry)
{
    if (!entry || !SortSubs(entry))
        co_return;
    co_await SaveFavourite(entry, false);
}

// The list is passed as a parameter instead of being captured: a coroutine keeps its parameters in
// its own frame, while captures would vanish with the temporary lambda at the first suspension.
void MainPageViewModel::PinnedSubRedditList_CollectionChanged()
{
    // Saves are serialised by the list files; the last one holds the final list.
    StartDetached([](std::shared_ptr<SubRedditInfoCollection> pins) -> QCoro::Task<> {
        if (pins)
            co_await SaveLoadFavSubs::SavePinnedSubList(pins);
    }(m_PinnedSubRedditList));
}

QCoro::Task<> MainPageViewModel::SetSubscription(std::shared_ptr<SideBar::SubInfo> about, std::shared_ptr<SubRedditInfo>)
{
    QPointer<MainPageViewModel> self(this);
    const QString error = QStringLiteral("Error setting subscription information.");
    if (!vmsession::AccountName()) {
        co_await App::ShowDialog(QStringLiteral("You must be logged in to subscribe."));
        co_return;
    }
    if (!about || !about->data || !about->data->user_is_subscriber()) {
        co_await App::ShowDialog(error);
        co_return;
    }
    // The flag already holds the wanted state when this runs, so true sends "sub". That is why a
    // failure puts back the opposite value.
    const bool subscribe = *about->data->user_is_subscriber();
    // The name is percent-encoded so that a character such as & cannot start another form field. A
    // true flag and the name t5_abc give action=sub&sr=t5_abc.
    const QString body = QStringLiteral("action=%1&sr=%2")
                             .arg(subscribe ? QStringLiteral("sub") : QStringLiteral("unsub"),
                                  QString::fromLatin1(QUrl::toPercentEncoding(about->data->name())));
    auto sent = RedditAPICalls::PostFormAsync(QStringLiteral("/api/subscribe"), body);
    const RedditAPICalls::PostResult reply = co_await std::move(sent);
    if (!self)
        co_return;
    if (reply.text == u"Failed") {
        // The side bar shows the old state again; the side list stays as it was.
        about->data->setUser_is_subscriber(!subscribe);
        co_await App::ShowDialog(ServiceRefusals::WithReason(error, reply.reason));
        co_return;
    }
    AddRemoveNewSubscriptionFromList(about, subscribe);
}

// Relies on SetSubscription having checked about and its data; neither is tested here.
void MainPageViewModel::AddRemoveNewSubscriptionFromList(std::shared_ptr<SideBar::SubInfo> about, bool subscribed)
{
    const auto &data = *about->data;
    if (subscribed) {
        auto entry = std::make_shared<SubRedditInfo>();
        entry->setName(data.display_name());
        entry->setDescription(data.description());
        entry->setID(data.id());
        entry->setIconImage(data.icon_img());
        entry->setUrl(data.url());
        // Must come before SortSubs, which looks the entry up in the list and gives up when it is
        // not there.
        m_SubRedditList->Add(entry);
        SortSubs(entry);
        return;
    }
    // Looked up by name because the side bar's record is not a list entry. A subreddit that is not
    // listed leaves the list unchanged.
    const qsizetype at = IndexByName(*m_SubRedditList, data.display_name());
    if (at >= 0)
        m_SubRedditList->RemoveAt(at);
}

void MainPageViewModel::UnsubscribeSubReddit(SubRedditInfo *entry)
{
    StartDetached(UnsubscribeSubReddit(ListedEntry(entry)));
}

QCoro::Task<> MainPageViewModel::UnsubscribeSubReddit(std::shared_ptr<SubRedditInfo> entry)
{
    QPointer<MainPageViewModel> self(this);
    if (!vmsession::AccountName()) {
        co_await App::ShowDialog(QStringLiteral("You must be logged in to subscribe."));
        co_return;
    }
    if (!entry)
        co_return;
    // The t5_ prefix is added here, so the entry's ID must be stored without it: abc is sent as
    // t5_abc.
    const QString body = QStringLiteral("action=unsub&sr=t5_") + QString::fromLatin1(QUrl::toPercentEncoding(entry->ID()));
    auto sent = RedditAPICalls::PostFormAsync(QStringLiteral("/api/subscribe"), body);
    const RedditAPICalls::PostResult reply = co_await std::move(sent);
    if (!self)
        co_return;
    if (reply.text == u"Failed") {
        co_await App::ShowDialog(ServiceRefusals::WithReason(QStringLiteral("Error setting subscription information."), reply.reason));
        co_return;
    }
    // The position is searched for after the reply, by name, because the list may have been
    // rebuilt with new objects during the request.
    const qsizetype at = IndexByName(*m_SubRedditList, entry->Name());
    if (at >= 0)
        m_SubRedditList->RemoveAt(at);
}

// Replaces the side list with the multireddits. Clearing waits until the reply has been fully
// read, so a failed, empty or overtaken load leaves the shown list as it was.
QCoro::Task<> MainPageViewModel::LoadMultiReddits()
{
    QPointer<MainPageViewModel> self(this);
    if (!vmsession::SignedIn()) {
        SetLoadingSubs(false);
        co_return;
    }
    const auto generation = ++m_sideListGeneration;
    m_loadingSubsGeneration = generation;
    SetLoadingSubs(true);
    LoadingSubsEnd end{self, generation};
    const QString reply = co_await RedditAPICalls::GetAsync(QStringLiteral("/api/multi/mine"));
    if (!self || generation != m_sideListGeneration || reply == u"Failed")
        co_return;
    // Parsing runs on a pool thread with its own copy of the bytes and touches no member. It is
    // another suspension, hence the repeated generation test after it.
    auto read = QtConcurrent::run([bytes = reply.toUtf8()] { return RecordReaders::ReadMultiReddits(bytes); });
    const auto multis = co_await read;
    if (!self || generation != m_sideListGeneration || !multis || multis->isEmpty())
        co_return;
    Entries entries;
    for (const auto &multi : *multis) {
        if (!multi.data)
            co_return; // only a whole list replaces the side list
        QStringList names;
        if (multi.data->subreddits)
            for (const auto &sub : *multi.data->subreddits)
                names << sub.name;
        auto entry = std::make_shared<SubRedditInfo>();
        entry->setName(multi.data->display_name);
        // The description lists the members: pics and aww become pics/aww, and no members give an
        // empty text.
        entry->setDescription(names.join(u'/'));
        entry->setUrl(multi.data->path);
        entry->setIsMulti(true);
        entries << entry;
    }
    m_SubRedditList->Clear();
    Fill(*m_SubRedditList, entries);
}

// Searches have their own counter, so a new search overtakes an older one without cancelling a
// side list load.
QCoro::Task<> MainPageViewModel::SearchForSubReddits(QString text)
{
    QPointer<MainPageViewModel> self(this);
    const auto generation = ++m_searchGeneration;
    if (!SearchedSubs())
        SetSearchedSubs(std::make_shared<SubRedditInfoCollection>());
    // Old results go before the request, so a failed search shows an empty list.
    SearchedSubs()->Clear();
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(text));
    const QString path = (vmsession::SignedIn() ? QStringLiteral("/search/?q=") : QStringLiteral("/search/.json?q="))
        + value + QStringLiteral("&type=sr&limit=100");
    const QString reply = co_await RedditAPICalls::GetAsync(path);
    if (!self || generation != m_searchGeneration)
        co_return;
    if (reply == u"Failed") {
        co_await App::ShowDialog(QStringLiteral("Error searching for SubReddit."));
        // The dialog is a suspension too, so self is tested once more before the flag is changed.
        if (self)
            SetIsSearching(false);
        co_return;
    }
    auto read = QtConcurrent::run([bytes = reply.toUtf8()] { return RecordReaders::ReadSubRedditList(bytes); });
    const auto found = co_await read;
    if (!self || generation != m_searchGeneration || !found || !found->data || !found->data->children)
        co_return;
    for (const auto &child : *found->data->children) {
        // A child without data is skipped and the rest are kept, unlike in LoadMultiReddits, where
        // one such record abandons the whole reply.
        if (!child.data)
            continue;
        const auto &data = *child.data;
        auto entry = std::make_shared<SubRedditInfo>();
        entry->setName(data.display_name);
        entry->setDescription(data.title);
        entry->setIconImage(data.icon_img.isEmpty() ? data.header_img : data.icon_img);
        entry->setID(data.id);
        entry->setUrl(data.url);
        SearchedSubs()->Add(entry);
    }
}
