/*
 * Reads stored JSON replies through the RecordReaders functions and checks the resulting records
 * field by field. Each test loads its bytes with Fixture, asserts that the reader returned a
 * record, and then walks down the shared pointers and lists inside it. The checks dwell on what
 * plain values hide: null against empty text, absent against zero, and fields that hold a number
 * in one reply and a bool in another. Presence and list sizes are asserted before they are used,
 * because a failed EXPECT would let the test run on into a null pointer or a missing index. The
 * last test reads on a pool thread and looks at which thread owns the records.
 */
#include "core/models/RecordReaders.h"
#include "TestSupport.h"

#include <QFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened only records a failure here, since a fatal ASSERT cannot be used in
// a function that returns a value. The caller then gets empty bytes, the reader finds no JSON in
// them, and the ASSERT in the test stops it.
QByteArray Fixture(const char *name)
{
    QFile file(testsupport::FixturePath(QStringLiteral("replies/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}
} // namespace

TEST(FixtureRecords, SubredditListing)
{
    const auto listing = RecordReaders::ReadListing(Fixture("listing_subreddit.json"));
    // The reader returns no value on failure and leaves the reason in LastError, so the message
    // names the key that did not map.
    ASSERT_TRUE(listing) << RecordReaders::LastError().toStdString();
    EXPECT_EQ(listing->kind, "Listing");
    ASSERT_TRUE(listing->data);
    EXPECT_EQ(listing->data->after, "t3_18mxv0b");
    EXPECT_TRUE(listing->data->modhash.isEmpty());
    const auto &children = *listing->data->children;
    ASSERT_EQ(children.size(), 6);

    const auto &self = *children[0].data;
    EXPECT_EQ(children[0].kind, "t3");
    EXPECT_TRUE(self.is_self);
    EXPECT_EQ(self.title, "Why did &quot;Roman&quot; roads last &amp; others didn&#39;t?"); // entities kept as sent
    // A post's edited is kept as any JSON value: a number holding the edit time here, a plain bool
    // in the next post. Code that uses it has to ask for the type first.
    EXPECT_DOUBLE_EQ(self.edited.toDouble(), 1703091234.0);
    // The vote has three states: true, false and no value. The next post has none, which is not
    // the same as false.
    EXPECT_EQ(self.likes, true);
    EXPECT_EQ(self.preview, nullptr);
    EXPECT_EQ(self.link_flair_text.toString(), "Great Question!");
    ASSERT_EQ(self.all_awardings->size(), 2);
    // The url is chosen from the award's resized icons while reading: the second icon if there are
    // at least two, the sole one otherwise. A url key that follows from the award itself wins over
    // both.
    EXPECT_EQ(self.all_awardings->at(0).url, "https://www.redditstatic.com/gold/awards/icon/silver_16.png");
    EXPECT_EQ(self.all_awardings->at(1).url, "https://www.redditstatic.com/gold/awards/icon/gold_32.png");
    EXPECT_EQ(self.all_awardings->at(1).count, 1);

    const auto &image = *children[1].data;
    EXPECT_TRUE(image.edited.isBool());
    EXPECT_FALSE(image.likes.has_value());
    EXPECT_TRUE(image.link_flair_text.isNull());
    EXPECT_TRUE(image.saved);
    EXPECT_EQ(image.post_hint, "image");
    ASSERT_TRUE(image.preview);
    const auto &picture = image.preview->images->at(0);
    EXPECT_EQ(picture.source->width, 4032);
    // Entities stay in URLs as well as in titles, so the text has to be unescaped before it is
    // used as an address.
    EXPECT_TRUE(picture.source->url.contains("&amp;"));
    EXPECT_EQ(picture.resolutions->size(), 3);
    EXPECT_EQ(picture.resolutions->at(1).width, 216);
    EXPECT_EQ(picture.variants->gif, nullptr);

    const auto &gif = *children[2].data;
    EXPECT_EQ(gif.author, "[deleted]");
    EXPECT_TRUE(gif.over_18);
    EXPECT_TRUE(gif.preview->images->at(0).variants->mp4->source->url.contains("format=mp4"));

    const auto &video = *children[3].data;
    ASSERT_TRUE(video.media && video.media->reddit_video);
    EXPECT_EQ(video.media->reddit_video->fallback_url, "https://v.redd.it/9yq2k1m8c37c1/DASH_720.mp4?source=fallback");
    // The last letter is spelled as its UTF-8 bytes C3 B8, so the expected text does not depend on
    // the encoding of the source.
    EXPECT_EQ(video.title, QString::fromUtf8("Timelapse of the aurora over Troms\xc3\xb8"));

    const auto &youtube = *children[4].data;
    EXPECT_EQ(youtube.media->type, "youtube.com");
    EXPECT_EQ(youtube.secure_media->type, "youtube.com");
    EXPECT_EQ(youtube.media_embed->width, 356);
    EXPECT_EQ(youtube.media_embed->scrolling, false);
    EXPECT_FALSE(youtube.secure_media_embed->content.isEmpty());

    const auto &gallery = *children[5].data;
    EXPECT_EQ(gallery.url, "https://www.reddit.com/gallery/18mxv0b");
    EXPECT_TRUE(gallery.stickied);
    EXPECT_EQ(gallery.media, nullptr);

    const auto empty = RecordReaders::ReadListing(Fixture("listing_empty.json"));
    ASSERT_TRUE(empty && empty->data && empty->data->children);
    EXPECT_TRUE(empty->data->children->isEmpty()); // an empty list, not an absent one
    EXPECT_TRUE(empty->data->after.isNull());
    // isNull is stricter than the isEmpty used for the first listing: an empty string passes
    // isEmpty but not this.
    EXPECT_TRUE(empty->data->modhash.isNull());
}

TEST(FixtureRecords, CommentPage)
{
    const auto page = RecordReaders::ReadCommentPage(Fixture("comments_page.json"));
    ASSERT_TRUE(page) << RecordReaders::LastError().toStdString();
    // The reply is an array of two listings: the post alone in the first, its top-level comments
    // in the second.
    ASSERT_EQ(page->size(), 2);
    const auto &postEntry = *page->at(0).data->children->at(0).data;
    EXPECT_TRUE(postEntry.body().isNull()); // the post is the entry without a body
    EXPECT_EQ(postEntry.author(), "ancient_curious");
    EXPECT_EQ(postEntry.edited(), true); // an edit time reads as true
    EXPECT_DOUBLE_EQ(postEntry.upvote_ratio(), 0.97);

    const auto &top = *page->at(1).data->children;
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[2].kind, "more");
    EXPECT_TRUE(top[2].data->body().isNull());
    // A top-level entry has the post as its parent, hence the t3 prefix; the nested reply further
    // down names a comment, with t1.
    EXPECT_EQ(top[2].data->parent_id(), "t3_18n2k3a");

    const auto &sticky = *top[0].data;
    EXPECT_EQ(sticky.replies(), nullptr); // "" reads as no replies
    EXPECT_EQ(sticky.score_hidden(), true);
    EXPECT_EQ(sticky.distinguished(), "moderator");

    const auto &first = *top[1].data;
    EXPECT_EQ(first.likes(), true);
    EXPECT_EQ(first.edited(), false);
    EXPECT_EQ(first.score(), 1520);
    EXPECT_TRUE(first.body().contains("&amp;"));
    ASSERT_TRUE(first.all_awardings());
    EXPECT_EQ(first.all_awardings()->at(0).url, "https://www.redditstatic.com/gold/awards/icon/helpful_32.png");
    // Both pointers are checked, since a comment without replies has a null replies and the next
    // line follows the whole chain.
    ASSERT_TRUE(first.replies() && first.replies()->data);
    const auto &replies = *first.replies()->data->children;
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies[2].kind, "more");

    const auto &deleted = *replies[0].data;
    EXPECT_EQ(deleted.author(), "[deleted]");
    EXPECT_EQ(deleted.edited(), true);
    EXPECT_TRUE(deleted.IsControversial());
    EXPECT_EQ(deleted.score(), -3);
    const auto &nested = *deleted.replies()->data->children->at(0).data;
    EXPECT_EQ(nested.parent_id(), "t1_kea2");
    EXPECT_EQ(nested.likes(), false);
    // Two levels below the deleted comment: its first reply, and then the first entry under that
    // reply.
    const auto &stub = deleted.replies()->data->children->at(0).data->replies()->data->children->at(0);
    EXPECT_EQ(stub.kind, "more");
    EXPECT_EQ(stub.data->id(), "_"); // "continue this thread"
    EXPECT_FALSE(replies[1].data->IsControversial());
    EXPECT_EQ(replies[1].data->replies(), nullptr);
}

TEST(FixtureRecords, Messages)
{
    const auto inbox = RecordReaders::ReadMessages(Fixture("messages_inbox.json"));
    ASSERT_TRUE(inbox) << RecordReaders::LastError().toStdString();
    EXPECT_EQ(inbox->data->after, "t4_1xq98aa");
    const auto &items = *inbox->data->children;
    ASSERT_EQ(items.size(), 3);
    const auto &conversation = *items[0].data;
    EXPECT_EQ(conversation.New, true);
    // No value rather than 0, so a conversation's opening message can be told from a reply that
    // carries an id.
    EXPECT_FALSE(conversation.first_message.has_value());
    ASSERT_TRUE(conversation.replies);
    const auto &reply = *conversation.replies->data->children->at(0).data;
    EXPECT_EQ(reply.first_message_name, "t4_1xq99zz");
    // Real message ids are past 32 bits.
    EXPECT_EQ(reply.first_message, std::optional<qint64>(6577314447));
    EXPECT_EQ(reply.New, false);
    const auto &notice = *items[1].data;
    EXPECT_TRUE(notice.author.isNull());
    EXPECT_EQ(notice.replies, nullptr);
    EXPECT_EQ(notice.distinguished.toString(), "admin");
    // The inbox mixes kinds: a comment reply arrives as t1 and is read into the same record type
    // as private messages, with was_comment set.
    const auto &commentReply = *items[2].data;
    EXPECT_EQ(items[2].kind, "t1");
    EXPECT_EQ(commentReply.was_comment, true);
    EXPECT_EQ(commentReply.likes, true);
    EXPECT_TRUE(commentReply.context.startsWith("/r/AskHistorians/"));
}

TEST(FixtureRecords, AccountProfileAndToken)
{
    const auto me = RecordReaders::ReadAccount(Fixture("account_me.json"));
    ASSERT_TRUE(me) << RecordReaders::LastError().toStdString();
    EXPECT_EQ(me->name, "brindle_user");
    EXPECT_EQ(me->inbox_count, 3);
    EXPECT_EQ(me->link_karma, 1204);
    EXPECT_EQ(me->over_18, true);
    EXPECT_TRUE(me->gold_expiration.isNull());

    const auto profile = RecordReaders::ReadProfile(Fixture("user_about.json"));
    ASSERT_TRUE(profile) << RecordReaders::LastError().toStdString();
    EXPECT_EQ(profile->kind(), "t2");
    ASSERT_TRUE(profile->data());
    EXPECT_EQ(profile->data()->comment_karma, 88244);
    // inbox_count is a plain number, so an absent key leaves 0 and cannot be told from a real
    // zero. has_mail is optional and keeps that difference.
    EXPECT_EQ(profile->data()->inbox_count, 0); // absent for other users
    EXPECT_FALSE(profile->data()->has_mail.has_value());
    const auto &features = *profile->data()->features;
    EXPECT_EQ(features.do_not_track, true);
    EXPECT_FALSE(features.ads_prefs.has_value());
    ASSERT_TRUE(features.mweb_xpromo_interstitial_fp_v2);
    EXPECT_EQ(features.mweb_xpromo_interstitial_fp_v2->experiment_id, 268);
    EXPECT_EQ(features.show_rules_on_submit_page->variant, "control_1");

    const auto token = RecordReaders::ReadAccessToken(Fixture("access_token.json"));
    ASSERT_TRUE(token);
    EXPECT_EQ(token->expires_in, 86400);
    EXPECT_EQ(token->token_type, "bearer");
}

TEST(FixtureRecords, SubredditAboutAndLists)
{
    const auto about = RecordReaders::ReadSideBar(Fixture("subreddit_about.json"));
    ASSERT_TRUE(about) << RecordReaders::LastError().toStdString();
    EXPECT_EQ(about->kind, "t5");
    const auto &side = *about->data;
    EXPECT_EQ(side.display_name(), "AskHistorians");
    EXPECT_EQ(side.accounts_active(), 4210);
    EXPECT_EQ(side.subscribers(), 2034567);
    EXPECT_EQ(side.user_is_subscriber(), true);
    // The extra parentheses keep the macro from taking the comma inside the braces as a separator
    // between its own arguments.
    EXPECT_EQ(*side.header_size(), (QList<qint32>{120, 40}));
    EXPECT_TRUE(side.banner_size().isNull());
    // The about page keeps icon_size as any JSON value, so it is read with toArray; the subreddit
    // list below has it as an optional member.
    EXPECT_EQ(side.icon_size().toArray().size(), 2);
    EXPECT_TRUE(side.submit_text_label().isNull());
    EXPECT_EQ(side.name(), "t5_2ssp3");

    const auto subs = RecordReaders::ReadSubRedditList(Fixture("subreddits_mine.json"));
    ASSERT_TRUE(subs) << RecordReaders::LastError().toStdString();
    EXPECT_EQ(subs->data->after, "t5_2qh1e");
    const auto &list = *subs->data->children;
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].data->display_name, "pics");
    EXPECT_EQ(list[1].data->icon_img, "");
    EXPECT_EQ(list[1].data->accounts_active.toInt(), 4210);
    EXPECT_TRUE(list[0].data->accounts_active.isNull());
    // A null QString compares equal to an empty one, so only isNull tells a missing icon from the
    // empty text in the entry before.
    EXPECT_TRUE(list[2].data->icon_img.isNull());
    EXPECT_FALSE(list[2].data->subscribers.has_value());
    EXPECT_FALSE(list[2].data->icon_size.has_value());
    // Exact: as 32-bit floats these were off by up to a minute.
    EXPECT_EQ(list[0].data->created, 1201233135.0);
    // Near this value 32-bit floats are 128 apart: 1201233135 would become 1201233152, 17 seconds
    // late. EXPECT_EQ on the double allows no such drift.
    EXPECT_EQ(list[0].data->created_utc, 1201233135.0);

    const auto multis = RecordReaders::ReadMultiReddits(Fixture("multireddits.json"));
    ASSERT_TRUE(multis);
    // This reply is a bare array, not a listing, so the result is the list itself. An empty array
    // further down still counts as a successful read with no entries.
    ASSERT_EQ(multis->size(), 2);
    EXPECT_EQ(multis->at(0).data->path, "/user/brindle_user/m/outdoors/");
    EXPECT_EQ(multis->at(0).data->subreddits->size(), 3);
    EXPECT_EQ(multis->at(0).data->subreddits->at(2).name, "EarthPorn");
    EXPECT_TRUE(multis->at(0).data->copied_from.isNull());
    EXPECT_EQ(multis->at(1).data->copied_from.toString(), "/user/someone/m/history/");
    const auto none = RecordReaders::ReadMultiReddits(Fixture("multireddits_empty.json"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());

    const auto flair = RecordReaders::ReadFlairSelector(Fixture("flairselector.json"));
    ASSERT_TRUE(flair);
    EXPECT_TRUE(flair->current->flair_text.isNull());
    EXPECT_EQ(flair->current->flair_position, "left");
    ASSERT_EQ(flair->choices->size(), 2);
    EXPECT_TRUE(flair->choices->at(1).flair_text_editable);
    EXPECT_EQ(flair->choices->at(0).flair_template_id, "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
}

TEST(FixtureRecords, Album)
{
    const auto album = RecordReaders::ReadAlbum(Fixture("imgur_album.json"));
    ASSERT_TRUE(album) << RecordReaders::LastError().toStdString();
    EXPECT_EQ(album->success, true);
    EXPECT_EQ(album->status, 200);
    EXPECT_TRUE(album->data->topic.isNull());
    const auto &images = *album->data->images;
    ASSERT_EQ(images.size(), 3);
    EXPECT_TRUE(images[0].title.isNull());
    EXPECT_EQ(images[1].title.toString(), "Glue-up");
    EXPECT_EQ(images[0].type, "image/jpeg");
    EXPECT_EQ(images[2].animated, true);
    EXPECT_EQ(images[2].link, "https://i.imgur.com/mN1oP3q.gif");
    // 25647202700 is well past the 32-bit limit of 2147483647, but a double holds whole numbers
    // exactly up to 2 to the power 53.
    EXPECT_DOUBLE_EQ(images[2].bandwidth.toDouble(), 25647202700.0); // beyond 32 bits, kept as any value
}

TEST(FixtureRecords, NullCountsOnTheAboutPageReadAsZero)
{
    // The service sends these counts as null on most about pages; the side bar still reads.
    const auto side = RecordReaders::ReadSideBar(
        R"({"kind":"t5","data":{"display_name":"x","accounts_active":null,"subscribers":null,"comment_score_hide_mins":null}})");
    ASSERT_TRUE(side);
    EXPECT_EQ(side->data->accounts_active(), 0);
    EXPECT_EQ(side->data->subscribers(), 0);
    // Any other plain number still fails on null, as the mapping rules say.
    EXPECT_FALSE(RecordReaders::ReadSideBar(R"({"kind":"t5","data":{"display_name":"x","created":null}})"));
}

TEST(FixtureRecords, RecordsBuiltOnThePoolMoveToTheUiThread)
{
    const QByteArray bytes = Fixture("comments_page.json");
    // The task captures the bytes by value, so the worker keeps its own handle to them however
    // long it runs.
    auto future = QtConcurrent::run([bytes] {
        auto page = RecordReaders::ReadCommentPage(bytes);
        // Qt lets an object be pushed to another thread only from the thread it belongs to, so a
        // move away from the worker has to happen inside the task, before the page is handed back.
        if (page)
            RecordReaders::MoveToUiThread(*page);
        return page;
    });
    future.waitForFinished();
    const auto page = future.result();
    ASSERT_TRUE(page);
    const auto &first = *page->at(1).data->children->at(1).data;
    // The test's own thread plays the part of the UI thread here.
    EXPECT_EQ(first.thread(), QThread::currentThread());
    // A reply two levels further down is checked too, because moving only the top-level comments
    // would leave the rest of the tree behind.
    const auto &nested = *first.replies()->data->children->at(0).data->replies()->data->children->at(0).data;
    EXPECT_EQ(nested.thread(), QThread::currentThread());
}
