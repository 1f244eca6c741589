/*
 * Ties the JSON keys of service replies to record members, one table per record type, and derives
 * the few values that follow from others. A reader asks a type for its JsonMap and fills a record
 * from it; nested records bring their own tables, so a listing leads through data and children to
 * posts, comments, messages or subreddits. The tables hold no state of a reply and are shared by
 * all reads. Plain records are filled through their named members, bindable ones through their m_
 * fields, so that reading announces no change. The setters that announce are for changes made
 * after the read.
 */
#include "core/models/ServiceRecords.h"


using jsonmap::Element;
using jsonmap::Field;

// Keeps the address of one icon rendition and not its size, so setResized_icons has to choose
// among renditions by position rather than by width.
const jsonmap::RecordMap<ResizedIcons> &ResizedIcons::JsonMap()
{
    // A local static is set up once, even when two pool threads get here together, and it lasts
    // until the program ends. That is why the tables in this code can be returned by reference and
    // used from any thread.
    static const jsonmap::RecordMap<ResizedIcons> map{Field<&ResizedIcons::url>("url")};
    return map;
}

// Stores the renditions and picks the award's url from them. With renditions A, B and C the url
// becomes B's; with A alone it becomes A's, because there is no second one to take.
void AllAwardsModel::setResized_icons(std::optional<QList<ResizedIcons>> value)
{
    // The argument is moved from here, so the tests below have to look at the member and not at
    // value.
    m_resized_icons = std::move(value);
    // Guards the indexing below, which needs at least one element. With no list, or an empty one,
    // url keeps what it had, so an address read from the reply's own url key can stand.
    if (!m_resized_icons || m_resized_icons->isEmpty())
        return;
    // The second rendition in the service's order is the size the views show.
    url = m_resized_icons->size() == 1 ? m_resized_icons->at(0).url : m_resized_icons->at(1).url;
}

// Two entries write the same member: the url key directly and the resized_icons key through its
// setter. When both carry a value, the one applied later decides. When the list is absent or
// empty, the url key is the remaining source.
const jsonmap::RecordMap<AllAwardsModel> &AllAwardsModel::JsonMap()
{
    static const jsonmap::RecordMap<AllAwardsModel> map{
        Field<&AllAwardsModel::count>("count"),
        jsonmap::Custom<&AllAwardsModel::m_resized_icons>("resized_icons",
         [](AllAwardsModel &r, Element e) {
             // Converted into a local first, so a value of the wrong shape returns false while the
             // record is still untouched.
             std::optional<QList<ResizedIcons>> icons;
             if (!jsonmap::Convert(e, icons))
                 return false;
             // Goes through the setter instead of storing the field, because the setter is what
             // derives url.
             r.setResized_icons(std::move(icons));
             return true;
         }),
        Field<&AllAwardsModel::url>("url"),
    };
    return map;
}

// Table for the embed found under a post's media_embed key. An entry pairs a key string with a
// member pointer: renaming the member without the table stops the build, but a misspelt key string
// compiles and simply does not match the reply.
const jsonmap::RecordMap<SubRedditPostsModel::MediaEmbed> &SubRedditPostsModel::MediaEmbed::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::MediaEmbed> map{
        jsonmap::Field<&SubRedditPostsModel::MediaEmbed::content>("content"),
        jsonmap::Field<&SubRedditPostsModel::MediaEmbed::width>("width"),
        jsonmap::Field<&SubRedditPostsModel::MediaEmbed::scrolling>("scrolling"),
        jsonmap::Field<&SubRedditPostsModel::MediaEmbed::height>("height"),
    };
    return map;
}

// Reads the same keys as MediaEmbed, but a member pointer belongs to one class, so the table
// cannot be shared. A key wanted on both embeds has to be added to both tables.
const jsonmap::RecordMap<SubRedditPostsModel::SecureMediaEmbed> &SubRedditPostsModel::SecureMediaEmbed::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::SecureMediaEmbed> map{
        jsonmap::Field<&SubRedditPostsModel::SecureMediaEmbed::content>("content"),
        jsonmap::Field<&SubRedditPostsModel::SecureMediaEmbed::width>("width"),
        jsonmap::Field<&SubRedditPostsModel::SecureMediaEmbed::scrolling>("scrolling"),
        jsonmap::Field<&SubRedditPostsModel::SecureMediaEmbed::height>("height"),
    };
    return map;
}

// Has no reddit_video entry, unlike Media. Code that wants the address of a hosted video has to
// look under the post's media and not under secure_media, even when the reply fills both.
const jsonmap::RecordMap<SubRedditPostsModel::SecureMedia> &SubRedditPostsModel::SecureMedia::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::SecureMedia> map{
        jsonmap::Field<&SubRedditPostsModel::SecureMedia::event_id>("event_id"),
        jsonmap::Field<&SubRedditPostsModel::SecureMedia::type>("type"),
    };
    return map;
}

// Takes one address out of the video object and stores nothing else of it. It is reached by the
// path media, reddit_video, fallback_url, and a reply may stop at an earlier step, as for a post
// that is not a hosted video.
const jsonmap::RecordMap<SubRedditPostsModel::RedditVideo> &SubRedditPostsModel::RedditVideo::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::RedditVideo> map{
        jsonmap::Field<&SubRedditPostsModel::RedditVideo::fallback_url>("fallback_url"),
    };
    return map;
}

// The nested video object is converted by RedditVideo's own table, so keeping another property of
// the video means extending that table and the RedditVideo type, not this one.
const jsonmap::RecordMap<SubRedditPostsModel::Media> &SubRedditPostsModel::Media::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Media> map{
        jsonmap::Field<&SubRedditPostsModel::Media::event_id>("event_id"),
        jsonmap::Field<&SubRedditPostsModel::Media::type>("type"),
        jsonmap::Field<&SubRedditPostsModel::Media::reddit_video>("reddit_video"),
    };
    return map;
}

// Width and height are stored beside the address, so the shape of a picture is known before it is
// fetched. They are taken as sent; nothing here checks that they are positive, so a consumer
// dividing by one has to test it.
const jsonmap::RecordMap<SubRedditPostsModel::Source> &SubRedditPostsModel::Source::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Source> map{
        jsonmap::Field<&SubRedditPostsModel::Source::url>("url"),
        jsonmap::Field<&SubRedditPostsModel::Source::width>("width"),
        jsonmap::Field<&SubRedditPostsModel::Source::height>("height"),
    };
    return map;
}

// Reads the same keys as Source. Image keeps source and resolutions as separate entries and does
// not merge them, so code that picks a picture by size has to consider both places.
const jsonmap::RecordMap<SubRedditPostsModel::Resolution> &SubRedditPostsModel::Resolution::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Resolution> map{
        jsonmap::Field<&SubRedditPostsModel::Resolution::url>("url"),
        jsonmap::Field<&SubRedditPostsModel::Resolution::width>("width"),
        jsonmap::Field<&SubRedditPostsModel::Resolution::height>("height"),
    };
    return map;
}

// Stores the source entry alone. Scaled renditions of the animation, if the reply lists them
// beside source, are not kept, so a view has one size of gif to work with.
const jsonmap::RecordMap<SubRedditPostsModel::Gif> &SubRedditPostsModel::Gif::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Gif> map{
        jsonmap::Field<&SubRedditPostsModel::Gif::source>("source"),
    };
    return map;
}

// Parallel to Gif. Both sit a level deeper than the still picture: a still is found at source of
// the image, the clip at variants, then mp4, then source.
const jsonmap::RecordMap<SubRedditPostsModel::Mp4> &SubRedditPostsModel::Mp4::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Mp4> map{
        jsonmap::Field<&SubRedditPostsModel::Mp4::source>("source"),
    };
    return map;
}

// The two entries are independent: neither falls back to the other. A preview may bring both
// forms, one or none, and choosing between them is left to the code that reads the record.
const jsonmap::RecordMap<SubRedditPostsModel::Variants> &SubRedditPostsModel::Variants::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Variants> map{
        jsonmap::Field<&SubRedditPostsModel::Variants::gif>("gif"),
        jsonmap::Field<&SubRedditPostsModel::Variants::mp4>("mp4"),
    };
    return map;
}

// Describes one preview picture. Each entry writes a member of its own, so their order in the
// table has no effect on the result, unlike in AllAwardsModel, where two entries meet in url.
const jsonmap::RecordMap<SubRedditPostsModel::Image> &SubRedditPostsModel::Image::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Image> map{
        jsonmap::Field<&SubRedditPostsModel::Image::source>("source"),
        jsonmap::Field<&SubRedditPostsModel::Image::resolutions>("resolutions"),
        jsonmap::Field<&SubRedditPostsModel::Image::variants>("variants"),
        jsonmap::Field<&SubRedditPostsModel::Image::id>("id"),
    };
    return map;
}

// A thin wrapper that mirrors the reply's nesting of preview, images and then the single picture.
// Code walking down has to allow for a stop at each step: no preview on a text post, or a preview
// whose images list is empty.
const jsonmap::RecordMap<SubRedditPostsModel::Preview> &SubRedditPostsModel::Preview::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Preview> map{
        jsonmap::Field<&SubRedditPostsModel::Preview::images>("images"),
    };
    return map;
}

// The post itself, from which PostCollectionBuilder makes a view record. The builder writes the
// cleaned url and the post_hint back into this record, so after a Build those two may differ from
// what the service sent. A post left without a url gives no view record at all, which makes that
// entry the one the post list depends on.
const jsonmap::RecordMap<SubRedditPostsModel::Data2> &SubRedditPostsModel::Data2::JsonMap()
{
    // Values are stored as sent and none is computed from another: score, ups and downs are three
    // separate readings. The comment table reads some keys that have no entry here, such as
    // upvote_ratio and context, so a post opened on its comment page carries data that its listing
    // record does not.
    static const jsonmap::RecordMap<SubRedditPostsModel::Data2> map{
        jsonmap::Field<&SubRedditPostsModel::Data2::domain>("domain"),
        jsonmap::Field<&SubRedditPostsModel::Data2::banned_by>("banned_by"),
        jsonmap::Field<&SubRedditPostsModel::Data2::media_embed>("media_embed"),
        jsonmap::Field<&SubRedditPostsModel::Data2::subreddit>("subreddit"),
        jsonmap::Field<&SubRedditPostsModel::Data2::selftext_html>("selftext_html"),
        jsonmap::Field<&SubRedditPostsModel::Data2::selftext>("selftext"),
        jsonmap::Field<&SubRedditPostsModel::Data2::likes>("likes"),
        jsonmap::Field<&SubRedditPostsModel::Data2::suggested_sort>("suggested_sort"),
        jsonmap::Field<&SubRedditPostsModel::Data2::user_reports>("user_reports"),
        jsonmap::Field<&SubRedditPostsModel::Data2::secure_media>("secure_media"),
        jsonmap::Field<&SubRedditPostsModel::Data2::link_flair_text>("link_flair_text"),
        jsonmap::Field<&SubRedditPostsModel::Data2::id>("id"),
        jsonmap::Field<&SubRedditPostsModel::Data2::from_kind>("from_kind"),
        jsonmap::Field<&SubRedditPostsModel::Data2::gilded>("gilded"),
        jsonmap::Field<&SubRedditPostsModel::Data2::archived>("archived"),
        jsonmap::Field<&SubRedditPostsModel::Data2::clicked>("clicked"),
        jsonmap::Field<&SubRedditPostsModel::Data2::report_reasons>("report_reasons"),
        jsonmap::Field<&SubRedditPostsModel::Data2::author>("author"),
        jsonmap::Field<&SubRedditPostsModel::Data2::media>("media"),
        jsonmap::Field<&SubRedditPostsModel::Data2::score>("score"),
        jsonmap::Field<&SubRedditPostsModel::Data2::approved_by>("approved_by"),
        jsonmap::Field<&SubRedditPostsModel::Data2::over_18>("over_18"),
        jsonmap::Field<&SubRedditPostsModel::Data2::hidden>("hidden"),
        jsonmap::Field<&SubRedditPostsModel::Data2::preview>("preview"),
        jsonmap::Field<&SubRedditPostsModel::Data2::num_comments>("num_comments"),
        jsonmap::Field<&SubRedditPostsModel::Data2::thumbnail>("thumbnail"),
        jsonmap::Field<&SubRedditPostsModel::Data2::subreddit_id>("subreddit_id"),
        jsonmap::Field<&SubRedditPostsModel::Data2::hide_score>("hide_score"),
        jsonmap::Field<&SubRedditPostsModel::Data2::edited>("edited"),
        jsonmap::Field<&SubRedditPostsModel::Data2::link_flair_css_class>("link_flair_css_class"),
        jsonmap::Field<&SubRedditPostsModel::Data2::author_flair_css_class>("author_flair_css_class"),
        jsonmap::Field<&SubRedditPostsModel::Data2::downs>("downs"),
        jsonmap::Field<&SubRedditPostsModel::Data2::secure_media_embed>("secure_media_embed"),
        jsonmap::Field<&SubRedditPostsModel::Data2::saved>("saved"),
        jsonmap::Field<&SubRedditPostsModel::Data2::removal_reason>("removal_reason"),
        jsonmap::Field<&SubRedditPostsModel::Data2::post_hint>("post_hint"),
        jsonmap::Field<&SubRedditPostsModel::Data2::stickied>("stickied"),
        jsonmap::Field<&SubRedditPostsModel::Data2::from>("from"),
        jsonmap::Field<&SubRedditPostsModel::Data2::is_self>("is_self"),
        jsonmap::Field<&SubRedditPostsModel::Data2::from_id>("from_id"),
        jsonmap::Field<&SubRedditPostsModel::Data2::permalink>("permalink"),
        jsonmap::Field<&SubRedditPostsModel::Data2::locked>("locked"),
        jsonmap::Field<&SubRedditPostsModel::Data2::name>("name"),
        jsonmap::Field<&SubRedditPostsModel::Data2::created>("created"),
        jsonmap::Field<&SubRedditPostsModel::Data2::url>("url"),
        jsonmap::Field<&SubRedditPostsModel::Data2::author_flair_text>("author_flair_text"),
        jsonmap::Field<&SubRedditPostsModel::Data2::quarantine>("quarantine"),
        jsonmap::Field<&SubRedditPostsModel::Data2::title>("title"),
        jsonmap::Field<&SubRedditPostsModel::Data2::created_utc>("created_utc"),
        jsonmap::Field<&SubRedditPostsModel::Data2::distinguished>("distinguished"),
        jsonmap::Field<&SubRedditPostsModel::Data2::mod_reports>("mod_reports"),
        jsonmap::Field<&SubRedditPostsModel::Data2::visited>("visited"),
        jsonmap::Field<&SubRedditPostsModel::Data2::num_reports>("num_reports"),
        jsonmap::Field<&SubRedditPostsModel::Data2::ups>("ups"),
        jsonmap::Field<&SubRedditPostsModel::Data2::all_awardings>("all_awardings"),
    };
    return map;
}

// The data entry is read with the post table whatever kind says. In a mixed listing, such as a
// user's page, a comment is therefore converted as well, with the keys it shares with a post
// filled. Leaving it out is the job of PostCollectionBuilder, which goes by the kind "t1".
const jsonmap::RecordMap<SubRedditPostsModel::Child> &SubRedditPostsModel::Child::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Child> map{
        jsonmap::Field<&SubRedditPostsModel::Child::kind>("kind"),
        jsonmap::Field<&SubRedditPostsModel::Child::data>("data"),
    };
    return map;
}

// The after and before entries are the service's paging cursors: the name to send along to get the
// next or the previous page. The service sends a null after on the last page, and that, not an
// empty children list, marks the end of paging.
const jsonmap::RecordMap<SubRedditPostsModel::Data> &SubRedditPostsModel::Data::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Data> map{
        jsonmap::Field<&SubRedditPostsModel::Data::modhash>("modhash"),
        jsonmap::Field<&SubRedditPostsModel::Data::children>("children"),
        jsonmap::Field<&SubRedditPostsModel::Data::after>("after"),
        jsonmap::Field<&SubRedditPostsModel::Data::before>("before"),
    };
    return map;
}

// Root of a listing reply and the type that ReadListing fills. A successful read does not promise
// any posts: PostCollectionBuilder::Build answers null when this root has no data, so callers have
// two outcomes to test, the read and the build.
const jsonmap::RecordMap<SubRedditPostsModel::SubPosts> &SubRedditPostsModel::SubPosts::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::SubPosts> map{
        jsonmap::Field<&SubRedditPostsModel::SubPosts::kind>("kind"),
        jsonmap::Field<&SubRedditPostsModel::SubPosts::data>("data"),
    };
    return map;
}

// The table has no entries, so nothing inside a comment's media_embed object is stored. The type
// gives that key something to convert to. The embed's content and size are kept for posts from a
// listing, in SubRedditPostsModel::MediaEmbed.
const jsonmap::RecordMap<modelComments::MediaEmbed> &modelComments::MediaEmbed::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::MediaEmbed> map{};
    return map;
}

// Empty for the same reason as the table above: a filled secure embed and a bare {} lead to equal
// records. Code must not take the presence of this record as a sign that there is something to
// show.
const jsonmap::RecordMap<modelComments::SecureMediaEmbed> &modelComments::SecureMediaEmbed::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::SecureMediaEmbed> map{};
    return map;
}

// The data entry leads to a shared Data2, which is a QObject. This is the level at which the
// thread walk in RecordReaders finds something to move; the listing records around it are plain
// values and belong to no thread.
const jsonmap::RecordMap<modelComments::Child> &modelComments::Child::JsonMap()
{
    // Child and Field need no longer prefix here: inside a member function the class's own name is
    // in scope, and the using declaration at the top brings in Field. The longer spelling in other
    // tables means the same thing.
    static const jsonmap::RecordMap<modelComments::Child> map{
        Field<&Child::kind>("kind"),
        Field<&Child::data>("data"),
    };
    return map;
}

// Serves the top listing of a comment page and, by way of Replies, the listing under a single
// comment. The children list can be absent, which is not the same as empty, so MoveData in
// RecordReaders tests for it before looping.
const jsonmap::RecordMap<modelComments::Data> &modelComments::Data::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::Data> map{
        Field<&Data::modhash>("modhash"),
        Field<&Data::children>("children"),
        Field<&Data::after>("after"),
        Field<&Data::before>("before"),
    };
    return map;
}

// Root of one comment listing. A comment page is an array of two of these, first the listing that
// holds the post and then the one with its comments, so the post arrives through the comment
// tables too, as a modelComments::Data2 and not as the post type of a listing page.
const jsonmap::RecordMap<modelComments::Comments> &modelComments::Comments::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::Comments> map{
        Field<&Comments::kind>("kind"),
        Field<&Comments::data>("data"),
    };
    return map;
}

// Closes the loop of the comment tree: Data2 has Replies, which has Data, which has children,
// which lead to Data2 again. A thread nested five deep goes through this table at four of the
// steps, once for each comment that has an answer below it.
const jsonmap::RecordMap<modelComments::Replies> &modelComments::Replies::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::Replies> map{
        Field<&Replies::kind>("kind"),
        Field<&Replies::data>("data"),
    };
    return map;
}

// The reader stores straight into the fields: nobody listens to a record being read (and it may
// be read on a pool thread), but the setters' derived fields are derived all the same.
const jsonmap::RecordMap<modelComments::Data2> &modelComments::Data2::JsonMap()
{
    // One table serves both kinds of child on a comment page. Post keys such as title, selftext
    // and num_comments stand beside comment keys such as body, parent_id and replies, and a given
    // child fills just a part of them. Note that hide_score and score_hidden are two keys with
    // members of their own, so a check of one says nothing about the other.
    static const jsonmap::RecordMap<modelComments::Data2> map{

        jsonmap::Field<&modelComments::Data2::m_domain>("domain"),
        jsonmap::Field<&modelComments::Data2::m_context>("context"),
        jsonmap::Field<&modelComments::Data2::m_link_title>("link_title"),
        jsonmap::Field<&modelComments::Data2::m_banned_by>("banned_by"),
        jsonmap::Field<&modelComments::Data2::m_media_embed>("media_embed"),
        jsonmap::Field<&modelComments::Data2::m_subreddit>("subreddit"),
        jsonmap::Field<&modelComments::Data2::m_selftext_html>("selftext_html"),
        jsonmap::Field<&modelComments::Data2::m_selftext>("selftext"),
        jsonmap::Field<&modelComments::Data2::m_suggested_sort>("suggested_sort"),
        jsonmap::Field<&modelComments::Data2::m_user_reports>("user_reports"),
        jsonmap::Field<&modelComments::Data2::m_secure_media>("secure_media"),
        jsonmap::Field<&modelComments::Data2::m_link_flair_text>("link_flair_text"),
        jsonmap::Field<&modelComments::Data2::m_id>("id"),
        jsonmap::Field<&modelComments::Data2::m_from_kind>("from_kind"),
        jsonmap::Field<&modelComments::Data2::m_gilded>("gilded"),
        jsonmap::Field<&modelComments::Data2::m_archived>("archived"),
        jsonmap::Field<&modelComments::Data2::m_clicked>("clicked"),
        jsonmap::Field<&modelComments::Data2::m_report_reasons>("report_reasons"),
        jsonmap::Field<&modelComments::Data2::m_author>("author"),
        jsonmap::Field<&modelComments::Data2::m_media>("media"),
        jsonmap::Field<&modelComments::Data2::m_name>("name"),
        jsonmap::Field<&modelComments::Data2::m_approved_by>("approved_by"),
        jsonmap::Field<&modelComments::Data2::m_over_18>("over_18"),
        jsonmap::Field<&modelComments::Data2::m_hidden>("hidden"),
        jsonmap::Field<&modelComments::Data2::m_thumbnail>("thumbnail"),
        jsonmap::Field<&modelComments::Data2::m_subreddit_id>("subreddit_id"),
        jsonmap::Field<&modelComments::Data2::m_edited>("edited"),
        jsonmap::Field<&modelComments::Data2::m_link_flair_css_class>("link_flair_css_class"),
        jsonmap::Field<&modelComments::Data2::m_author_flair_css_class>("author_flair_css_class"),
        jsonmap::Field<&modelComments::Data2::m_downs>("downs"),
        jsonmap::Field<&modelComments::Data2::m_mod_reports>("mod_reports"),
        jsonmap::Field<&modelComments::Data2::m_secure_media_embed>("secure_media_embed"),
        jsonmap::Field<&modelComments::Data2::m_saved>("saved"),
        jsonmap::Field<&modelComments::Data2::m_removal_reason>("removal_reason"),
        jsonmap::Field<&modelComments::Data2::m_stickied>("stickied"),
        jsonmap::Field<&modelComments::Data2::m_from>("from"),
        jsonmap::Field<&modelComments::Data2::m_is_self>("is_self"),
        jsonmap::Field<&modelComments::Data2::m_from_id>("from_id"),
        jsonmap::Field<&modelComments::Data2::m_permalink>("permalink"),
        jsonmap::Field<&modelComments::Data2::m_locked>("locked"),
        jsonmap::Field<&modelComments::Data2::m_hide_score>("hide_score"),
        jsonmap::Field<&modelComments::Data2::m_created>("created"),
        jsonmap::Field<&modelComments::Data2::m_url>("url"),
        jsonmap::Field<&modelComments::Data2::m_author_flair_text>("author_flair_text"),
        jsonmap::Field<&modelComments::Data2::m_quarantine>("quarantine"),
        jsonmap::Field<&modelComments::Data2::m_title>("title"),
        jsonmap::Field<&modelComments::Data2::m_created_utc>("created_utc"),
        jsonmap::Field<&modelComments::Data2::m_ups>("ups"),
        jsonmap::Field<&modelComments::Data2::m_upvote_ratio>("upvote_ratio"),
        jsonmap::Field<&modelComments::Data2::m_num_comments>("num_comments"),
        jsonmap::Field<&modelComments::Data2::m_visited>("visited"),
        jsonmap::Field<&modelComments::Data2::m_num_reports>("num_reports"),
        jsonmap::Field<&modelComments::Data2::m_distinguished>("distinguished"),
        jsonmap::Field<&modelComments::Data2::m_link_id>("link_id"),
        jsonmap::Field<&modelComments::Data2::m_replies>("replies"),
        jsonmap::Field<&modelComments::Data2::m_parent_id>("parent_id"),
        jsonmap::Custom<&Data2::m_controversiality>("controversiality",
         [](Data2 &r, Element e) {
             // Has the type the setter takes, so an absent value can be passed on as such. If the
             // conversion fails, the record still has its old value and its old flag.
             std::optional<qint32> v;
             if (!jsonmap::Convert(e, v))
                 return false;
             // The setter can be used while reading because it stores two fields and announces
             // nothing. The entry for "new" cannot do the same, since setNew tells listeners.
             r.setControversiality(v);
             return true;
         }),
        jsonmap::Field<&modelComments::Data2::m_body_html>("body_html"),
        jsonmap::Field<&modelComments::Data2::m_score_hidden>("score_hidden"),
        jsonmap::Custom<&Data2::m_New>("new",
         [](Data2 &r, Element e) {
             // Optional, so that a null in the reply stays distinct from false in m_New, although
             // both give the same button text below.
             std::optional<bool> v;
             if (!jsonmap::Convert(e, v))
                 return false;
             // Repeats the compare and the label choice of setNew, but stores both fields
             // directly. A change to the wording or to the rule has to be made here and in setNew,
             // or a comment just read would show another text than one changed later. If the value
             // equals the one held, the label is left alone.
             if (v != r.m_New) {
                 r.m_New = v;
                 // The comparison with true works on the optional itself: no value is not equal to
                 // true. So true gives "mark as read", while false and a value that has become
                 // absent both give "mark as unread".
                 r.m_MarkAsButtonText = v == true ? QStringLiteral("mark as read") : QStringLiteral("mark as unread");
             }
             return true;
         }),
        jsonmap::Field<&modelComments::Data2::m_likes>("likes"),
        jsonmap::Field<&modelComments::Data2::m_score>("score"),
        jsonmap::Field<&modelComments::Data2::m_body>("body"),
        jsonmap::Field<&modelComments::Data2::m_all_awardings>("all_awardings"),
    };
    return map;
}

// Stores the count and derives the controversial flag from it: 1 gives true, while 0, a negative
// number and no value give false. It does not call OnPropertyChanged, so calling it on a record
// that is already bound does not by itself refresh a view.
void modelComments::Data2::setControversiality(std::optional<qint32> value)
{
    // Two absent values compare equal, so passing none to a record that has none returns here and
    // leaves the flag at its earlier setting. The same holds for a repeated number, for which the
    // flag has already been worked out.
    if (m_controversiality == value)
        return;
    m_controversiality = value;
    // The test for a value has to stand before the dereference, because reading an empty optional
    // is undefined. The whole expression is a plain bool, so none turns into false and not into a
    // third state.
    m_IsControversial = value && *value > 0;
}

// The announcing counterpart of the "new" entry in the table above, for a record that views may
// already be bound to. It should run on the thread the record belongs to, since listeners may be
// user interface code.
void modelComments::Data2::setNew(std::optional<bool> value)
{
    // An equal value ends the call, so listeners are not told of a change that did not happen. It
    // also stops a loop in which a bound view writes back the value it was just given.
    if (m_New == value)
        return;
    m_New = value;
    // The text names the action on offer and not the state: an item that is still new offers "mark
    // as read". It is set before New is announced, so the label is not left for later when
    // listeners of New run.
    setMarkAsButtonText(value == true ? QStringLiteral("mark as read") : QStringLiteral("mark as unread"));
    OnPropertyChanged(QStringLiteral("New"));
}

// One record type for everything in the inbox. A reply to a comment and a private message use the
// same table, with was_comment telling them apart; context and link_title have a meaning for the
// former, since a private message belongs to no post.
const jsonmap::RecordMap<Messages::Data2> &Messages::Data2::JsonMap()
{
    // The member for the "new" key is spelled New because new is a C++ keyword. It is stored as a
    // plain value with no button text derived from it, in contrast to modelComments::Data2; for
    // messages that text is handled by MessageThread::setNew.
    static const jsonmap::RecordMap<Messages::Data2> map{
        jsonmap::Field<&Messages::Data2::body>("body"),
        jsonmap::Field<&Messages::Data2::was_comment>("was_comment"),
        jsonmap::Field<&Messages::Data2::first_message>("first_message"),
        jsonmap::Field<&Messages::Data2::name>("name"),
        jsonmap::Field<&Messages::Data2::first_message_name>("first_message_name"),
        jsonmap::Field<&Messages::Data2::created>("created"),
        jsonmap::Field<&Messages::Data2::dest>("dest"),
        jsonmap::Field<&Messages::Data2::author>("author"),
        jsonmap::Field<&Messages::Data2::created_utc>("created_utc"),
        jsonmap::Field<&Messages::Data2::body_html>("body_html"),
        jsonmap::Field<&Messages::Data2::subreddit>("subreddit"),
        jsonmap::Field<&Messages::Data2::parent_id>("parent_id"),
        jsonmap::Field<&Messages::Data2::context>("context"),
        jsonmap::Field<&Messages::Data2::replies>("replies"),
        jsonmap::Field<&Messages::Data2::id>("id"),
        jsonmap::Field<&Messages::Data2::New>("new"),
        jsonmap::Field<&Messages::Data2::distinguished>("distinguished"),
        jsonmap::Field<&Messages::Data2::subject>("subject"),
        jsonmap::Field<&Messages::Data2::link_title>("link_title"),
        jsonmap::Field<&Messages::Data2::likes>("likes"),
    };
    return map;
}

// In the service's naming, kind "t1" is a comment and "t4" a private message. The data entry uses
// one table for both, so the read does not reject either, and code that must treat them
// differently has to branch on kind or was_comment itself.
const jsonmap::RecordMap<Messages::Child> &Messages::Child::JsonMap()
{
    static const jsonmap::RecordMap<Messages::Child> map{
        jsonmap::Field<&Messages::Child::kind>("kind"),
        jsonmap::Field<&Messages::Child::data>("data"),
    };
    return map;
}

// Same keys as the listing data of posts and comments, yet a separate type, because children holds
// message children here. A paging key added to one listing type does not appear in the others
// until their tables get it too.
const jsonmap::RecordMap<Messages::Data> &Messages::Data::JsonMap()
{
    static const jsonmap::RecordMap<Messages::Data> map{
        jsonmap::Field<&Messages::Data::modhash>("modhash"),
        jsonmap::Field<&Messages::Data::children>("children"),
        jsonmap::Field<&Messages::Data::after>("after"),
        jsonmap::Field<&Messages::Data::before>("before"),
    };
    return map;
}

// Root of an inbox listing, filled by ReadMessages. An inbox without messages is still a
// successful read, with a children list that has no elements, so the absence of a record means a
// failed read and not an empty inbox.
const jsonmap::RecordMap<Messages::RootObject> &Messages::RootObject::JsonMap()
{
    static const jsonmap::RecordMap<Messages::RootObject> map{
        jsonmap::Field<&Messages::RootObject::kind>("kind"),
        jsonmap::Field<&Messages::RootObject::data>("data"),
    };
    return map;
}

// Marks a whole conversation as new or read and keeps its button text in step. The value is a
// plain bool, so there are two states and not the three that the comment's setter takes; a caller
// holding an optional has to decide what an absent value means first.
void Messages::MessageThread::setNew(bool value)
{
    // Also means that setting the value the thread started with does nothing, not even to the
    // text. The starting label therefore has to fit the starting value by other means than this
    // call.
    if (m_New == value)
        return;
    m_New = value;
    // Uses the wording of the comment record. The two are separate literals, so a new wording has
    // to be put into both classes, and into the comment table, to keep the inbox uniform.
    setMarkAsButtonText(value ? QStringLiteral("mark as read") : QStringLiteral("mark as unread"));
    OnPropertyChanged(QStringLiteral("New"));
}


// The account reply is a bare object, so this table is used on the root directly, without the kind
// and data wrapper of the other replies. Given a wrapped reply, it would look for name and the
// rest one level too high and not find them.
const jsonmap::RecordMap<AccountInfo> &AccountInfo::JsonMap()
{
    // The key gold_creddits is spelled the way the service spells it. Correcting the string would
    // make the lookup miss the value, and renaming the member means changing it here and in the
    // code that uses it. ProfileModel::Data reads the same key.
    static const jsonmap::RecordMap<AccountInfo> map{
        jsonmap::Field<&AccountInfo::is_employee>("is_employee"),
        jsonmap::Field<&AccountInfo::name>("name"),
        jsonmap::Field<&AccountInfo::created>("created"),
        jsonmap::Field<&AccountInfo::hide_from_robots>("hide_from_robots"),
        jsonmap::Field<&AccountInfo::is_suspended>("is_suspended"),
        jsonmap::Field<&AccountInfo::created_utc>("created_utc"),
        jsonmap::Field<&AccountInfo::link_karma>("link_karma"),
        jsonmap::Field<&AccountInfo::in_beta>("in_beta"),
        jsonmap::Field<&AccountInfo::comment_karma>("comment_karma"),
        jsonmap::Field<&AccountInfo::over_18>("over_18"),
        jsonmap::Field<&AccountInfo::is_gold>("is_gold"),
        jsonmap::Field<&AccountInfo::is_mod>("is_mod"),
        jsonmap::Field<&AccountInfo::id>("id"),
        jsonmap::Field<&AccountInfo::gold_expiration>("gold_expiration"),
        jsonmap::Field<&AccountInfo::inbox_count>("inbox_count"),
        jsonmap::Field<&AccountInfo::has_verified_email>("has_verified_email"),
        jsonmap::Field<&AccountInfo::gold_creddits>("gold_creddits"),
        jsonmap::Field<&AccountInfo::suspension_expiration_utc>("suspension_expiration_utc"),
    };
    return map;
}

// The keys are those of an OAuth 2.0 token reply. The expires_in entry is a lifetime in seconds
// and not a point in time: 3600 means one hour after the token was issued, so a caller has to add
// it to the time of receipt. A refresh_token is optional in such replies, so an older one must not
// be overwritten with an absent value unchecked.
const jsonmap::RecordMap<AccessTokenModel> &AccessTokenModel::JsonMap()
{
    static const jsonmap::RecordMap<AccessTokenModel> map{
        jsonmap::Field<&AccessTokenModel::access_token>("access_token"),
        jsonmap::Field<&AccessTokenModel::token_type>("token_type"),
        jsonmap::Field<&AccessTokenModel::expires_in>("expires_in"),
        jsonmap::Field<&AccessTokenModel::refresh_token>("refresh_token"),
        jsonmap::Field<&AccessTokenModel::scope>("scope"),
    };
    return map;
}

// One flair a user may pick. The flair_template_id is what identifies it; the text cannot serve
// for that, since two choices may show the same text and flair_text_editable tells whether the
// user may change it.
const jsonmap::RecordMap<FlairModel::Choice> &FlairModel::Choice::JsonMap()
{
    static const jsonmap::RecordMap<FlairModel::Choice> map{
        Field<&Choice::flair_css_class>("flair_css_class"),
        Field<&Choice::flair_template_id>("flair_template_id"),
        Field<&Choice::flair_text_editable>("flair_text_editable"),
        Field<&Choice::flair_position>("flair_position"),
        Field<&Choice::flair_text>("flair_text"),
    };
    return map;
}


// The flair in use now. It has no flair_text_editable entry, so whether its text may be changed
// has to be looked up in the choice that has the same flair_template_id. Without such a choice in
// the list, the question stays open.
const jsonmap::RecordMap<FlairModel::Current> &FlairModel::Current::JsonMap()
{
    static const jsonmap::RecordMap<FlairModel::Current> map{
        jsonmap::Field<&FlairModel::Current::flair_css_class>("flair_css_class"),
        jsonmap::Field<&FlairModel::Current::flair_template_id>("flair_template_id"),
        jsonmap::Field<&FlairModel::Current::flair_text>("flair_text"),
        jsonmap::Field<&FlairModel::Current::flair_position>("flair_position"),
    };
    return map;
}

// Root of a flair selector reply, with no kind and data wrapper. The flair in use and the list of
// choices are read side by side, and nothing here checks that the current one is among the
// choices.
const jsonmap::RecordMap<FlairModel::RootObject> &FlairModel::RootObject::JsonMap()
{
    static const jsonmap::RecordMap<FlairModel::RootObject> map{
        jsonmap::Field<&FlairModel::RootObject::current>("current"),
        jsonmap::Field<&FlairModel::RootObject::choices>("choices"),
    };
    return map;
}

// A member of a multireddit is kept as its name alone. Title, icon or subscriber count need a
// record of another reply, such as Models::Data1 from a subreddit listing, looked up by that name.
const jsonmap::RecordMap<MultiRedditsModel::Subreddit> &MultiRedditsModel::Subreddit::JsonMap()
{
    static const jsonmap::RecordMap<MultiRedditsModel::Subreddit> map{
        jsonmap::Field<&MultiRedditsModel::Subreddit::name>("name"),
    };
    return map;
}

// The description comes in two forms, description_md with the markdown source and description_html
// with the rendered text. They are stored independently, so code that changes one on a record has
// to see to the other, or the two will disagree until the next read.
const jsonmap::RecordMap<MultiRedditsModel::Data> &MultiRedditsModel::Data::JsonMap()
{
    // The names are separate too: display_name is the one meant for showing, name the service's
    // short form, and path the full location that includes the owner. Two users can have
    // multireddits of the same name, so path is the one to tell them apart by.
    static const jsonmap::RecordMap<MultiRedditsModel::Data> map{
        jsonmap::Field<&MultiRedditsModel::Data::can_edit>("can_edit"),
        jsonmap::Field<&MultiRedditsModel::Data::display_name>("display_name"),
        jsonmap::Field<&MultiRedditsModel::Data::name>("name"),
        jsonmap::Field<&MultiRedditsModel::Data::description_html>("description_html"),
        jsonmap::Field<&MultiRedditsModel::Data::created>("created"),
        jsonmap::Field<&MultiRedditsModel::Data::copied_from>("copied_from"),
        jsonmap::Field<&MultiRedditsModel::Data::icon_url>("icon_url"),
        jsonmap::Field<&MultiRedditsModel::Data::subreddits>("subreddits"),
        jsonmap::Field<&MultiRedditsModel::Data::created_utc>("created_utc"),
        jsonmap::Field<&MultiRedditsModel::Data::key_color>("key_color"),
        jsonmap::Field<&MultiRedditsModel::Data::visibility>("visibility"),
        jsonmap::Field<&MultiRedditsModel::Data::icon_name>("icon_name"),
        jsonmap::Field<&MultiRedditsModel::Data::weighting_scheme>("weighting_scheme"),
        jsonmap::Field<&MultiRedditsModel::Data::path>("path"),
        jsonmap::Field<&MultiRedditsModel::Data::description_md>("description_md"),
    };
    return map;
}

// One element of the reply and not its root: ReadMultiReddits expects an array of these. A single
// wrapped multireddit is refused there with "reply is not an array", even though this table could
// read it.
const jsonmap::RecordMap<MultiRedditsModel::RootObject> &MultiRedditsModel::RootObject::JsonMap()
{
    static const jsonmap::RecordMap<MultiRedditsModel::RootObject> map{
        jsonmap::Field<&MultiRedditsModel::RootObject::kind>("kind"),
        jsonmap::Field<&MultiRedditsModel::RootObject::data>("data"),
    };
    return map;
}

// Holds which variant of which experiment applies. The two belong together, since a variant name
// such as a control group says nothing without the experiment it is part of.
const jsonmap::RecordMap<ProfileModel::Experiment> &ProfileModel::Experiment::JsonMap()
{
    static const jsonmap::RecordMap<ProfileModel::Experiment> map{
        jsonmap::Field<&ProfileModel::Experiment::variant>("variant"),
        jsonmap::Field<&ProfileModel::Experiment::experiment_id>("experiment_id"),
    };
    return map;
}

// Switches the service reports for an account, stored under the service's own names, with no code
// here acting on them. Several differ in their ending alone, such as
// mweb_xpromo_interstitial_fp_v2, _fp_ios and _fp_android. Take care when editing: pairing a key
// with the neighbouring member would compile when the types agree and put the value under the
// wrong name.
const jsonmap::RecordMap<ProfileModel::Features> &ProfileModel::Features::JsonMap()
{
    static const jsonmap::RecordMap<ProfileModel::Features> map{
        jsonmap::Field<&ProfileModel::Features::live_happening_now>("live_happening_now"),
        jsonmap::Field<&ProfileModel::Features::adserver_reporting>("adserver_reporting"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_fp_v2>("mweb_xpromo_interstitial_fp_v2"),
        jsonmap::Field<&ProfileModel::Features::ads_auto_refund>("ads_auto_refund"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_listing_android>("mweb_xpromo_interstitial_listing_android"),
        jsonmap::Field<&ProfileModel::Features::mobile_web_targeting>("mobile_web_targeting"),
        jsonmap::Field<&ProfileModel::Features::ads_auction>("ads_auction"),
        jsonmap::Field<&ProfileModel::Features::adzerk_do_not_track>("adzerk_do_not_track"),
        jsonmap::Field<&ProfileModel::Features::whitelisted_pms>("whitelisted_pms"),
        jsonmap::Field<&ProfileModel::Features::show_rules_on_submit_page>("show_rules_on_submit_page"),
        jsonmap::Field<&ProfileModel::Features::sticky_comments>("sticky_comments"),
        jsonmap::Field<&ProfileModel::Features::upgrade_cookies>("upgrade_cookies"),
        jsonmap::Field<&ProfileModel::Features::ads_prefs>("ads_prefs"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_listing_ios>("mweb_xpromo_interstitial_listing_ios"),
        jsonmap::Field<&ProfileModel::Features::legacy_search_pref>("legacy_search_pref"),
        jsonmap::Field<&ProfileModel::Features::orangereds_as_emails>("orangereds_as_emails"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_fp_ios>("mweb_xpromo_interstitial_fp_ios"),
        jsonmap::Field<&ProfileModel::Features::expando_events>("expando_events"),
        jsonmap::Field<&ProfileModel::Features::eu_cookie_policy>("eu_cookie_policy"),
        jsonmap::Field<&ProfileModel::Features::utm_comment_links>("utm_comment_links"),
        jsonmap::Field<&ProfileModel::Features::force_https>("force_https"),
        jsonmap::Field<&ProfileModel::Features::mobile_native_banner>("mobile_native_banner"),
        jsonmap::Field<&ProfileModel::Features::do_not_track>("do_not_track"),
        jsonmap::Field<&ProfileModel::Features::outbound_clicktracking>("outbound_clicktracking"),
        jsonmap::Field<&ProfileModel::Features::image_uploads>("image_uploads"),
        jsonmap::Field<&ProfileModel::Features::new_loggedin_cache_policy>("new_loggedin_cache_policy"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_listing_v2>("mweb_xpromo_interstitial_listing_v2"),
        jsonmap::Field<&ProfileModel::Features::https_redirect>("https_redirect"),
        jsonmap::Field<&ProfileModel::Features::screenview_events>("screenview_events"),
        jsonmap::Field<&ProfileModel::Features::pause_ads>("pause_ads"),
        jsonmap::Field<&ProfileModel::Features::programmatic_ads>("programmatic_ads"),
        jsonmap::Field<&ProfileModel::Features::give_hsts_grants>("give_hsts_grants"),
        jsonmap::Field<&ProfileModel::Features::new_report_dialog>("new_report_dialog"),
        jsonmap::Field<&ProfileModel::Features::moat_tracking>("moat_tracking"),
        jsonmap::Field<&ProfileModel::Features::subreddit_rules>("subreddit_rules"),
        jsonmap::Field<&ProfileModel::Features::mobile_settings>("mobile_settings"),
        jsonmap::Field<&ProfileModel::Features::adzerk_reporting_2>("adzerk_reporting_2"),
        jsonmap::Field<&ProfileModel::Features::activity_service_write>("activity_service_write"),
        jsonmap::Field<&ProfileModel::Features::ads_auto_extend>("ads_auto_extend"),
        jsonmap::Field<&ProfileModel::Features::interest_targeting>("interest_targeting"),
        jsonmap::Field<&ProfileModel::Features::post_embed>("post_embed"),
        jsonmap::Field<&ProfileModel::Features::scroll_events>("scroll_events"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_fp_android>("mweb_xpromo_interstitial_fp_android"),
        jsonmap::Field<&ProfileModel::Features::adblock_test>("adblock_test"),
        jsonmap::Field<&ProfileModel::Features::activity_service_read>("activity_service_read"),
    };
    return map;
}

// Covers the keys of AccountInfo and adds features, is_friend, has_mod_mail, has_mail and modhash.
// The two types share no code, so a key that should be known for both the signed-in account and a
// viewed profile needs an entry in each table.
const jsonmap::RecordMap<ProfileModel::Data> &ProfileModel::Data::JsonMap()
{
    // Related values are not reconciled: has_mail and inbox_count are read on their own, as are
    // is_gold and gold_expiration. A consumer should settle on one of a pair instead of assuming
    // that both tell the same.
    static const jsonmap::RecordMap<ProfileModel::Data> map{
        jsonmap::Field<&ProfileModel::Data::is_employee>("is_employee"),
        jsonmap::Field<&ProfileModel::Data::features>("features"),
        jsonmap::Field<&ProfileModel::Data::is_friend>("is_friend"),
        jsonmap::Field<&ProfileModel::Data::is_suspended>("is_suspended"),
        jsonmap::Field<&ProfileModel::Data::gold_expiration>("gold_expiration"),
        jsonmap::Field<&ProfileModel::Data::id>("id"),
        jsonmap::Field<&ProfileModel::Data::suspension_expiration_utc>("suspension_expiration_utc"),
        jsonmap::Field<&ProfileModel::Data::over_18>("over_18"),
        jsonmap::Field<&ProfileModel::Data::is_gold>("is_gold"),
        jsonmap::Field<&ProfileModel::Data::is_mod>("is_mod"),
        jsonmap::Field<&ProfileModel::Data::has_verified_email>("has_verified_email"),
        jsonmap::Field<&ProfileModel::Data::has_mod_mail>("has_mod_mail"),
        jsonmap::Field<&ProfileModel::Data::hide_from_robots>("hide_from_robots"),
        jsonmap::Field<&ProfileModel::Data::modhash>("modhash"),
        jsonmap::Field<&ProfileModel::Data::link_karma>("link_karma"),
        jsonmap::Field<&ProfileModel::Data::inbox_count>("inbox_count"),
        jsonmap::Field<&ProfileModel::Data::has_mail>("has_mail"),
        jsonmap::Field<&ProfileModel::Data::name>("name"),
        jsonmap::Field<&ProfileModel::Data::created>("created"),
        jsonmap::Field<&ProfileModel::Data::gold_creddits>("gold_creddits"),
        jsonmap::Field<&ProfileModel::Data::created_utc>("created_utc"),
        jsonmap::Field<&ProfileModel::Data::in_beta>("in_beta"),
        jsonmap::Field<&ProfileModel::Data::comment_karma>("comment_karma"),
    };
    return map;
}

// Root of a user's about page and a bindable object at the same time. A QObject cannot be copied
// or moved as a value, which is why ReadProfile creates it behind a shared pointer and reads into
// it, instead of using ReadObject, which returns its record by value.
const jsonmap::RecordMap<ProfileModel> &ProfileModel::JsonMap()
{
    // Fills m_kind and m_data directly. While the read runs the object may still be on a pool
    // thread, so a change notice at this point could reach a listener on the wrong thread.
    static const jsonmap::RecordMap<ProfileModel> map{

        jsonmap::Field<&ProfileModel::m_kind>("kind"),
        jsonmap::Field<&ProfileModel::m_data>("data"),
    };
    return map;
}

// The bindable record of a subreddit's about page. It holds the same kind of data as
// Models::Data1, but in m_ fields behind properties, because views stay bound to it while the app
// changes it, for instance when the user subscribes.
const jsonmap::RecordMap<SideBar::Data> &SideBar::Data::JsonMap()
{
    // The keys accounts_active, subscribers and comment_score_hide_mins use NullableField, while
    // the rest use Field. The table of Models::Data1 reads the same three keys with plain Field,
    // so the entries cannot be copied from one table to the other without looking at the member
    // behind them.
    static const jsonmap::RecordMap<SideBar::Data> map{

        jsonmap::Field<&SideBar::Data::m_banner_img>("banner_img"),
        jsonmap::Field<&SideBar::Data::m_submit_text_html>("submit_text_html"),
        jsonmap::Field<&SideBar::Data::m_user_is_banned>("user_is_banned"),
        jsonmap::Field<&SideBar::Data::m_wiki_enabled>("wiki_enabled"),
        jsonmap::Field<&SideBar::Data::m_show_media>("show_media"),
        jsonmap::Field<&SideBar::Data::m_id>("id"),
        jsonmap::Field<&SideBar::Data::m_user_is_contributor>("user_is_contributor"),
        jsonmap::Field<&SideBar::Data::m_submit_text>("submit_text"),
        jsonmap::Field<&SideBar::Data::m_display_name>("display_name"),
        jsonmap::Field<&SideBar::Data::m_header_img>("header_img"),
        jsonmap::Field<&SideBar::Data::m_description_html>("description_html"),
        jsonmap::Field<&SideBar::Data::m_title>("title"),
        jsonmap::Field<&SideBar::Data::m_collapse_deleted_comments>("collapse_deleted_comments"),
        jsonmap::Field<&SideBar::Data::m_public_description>("public_description"),
        jsonmap::Field<&SideBar::Data::m_over18>("over18"),
        jsonmap::Field<&SideBar::Data::m_public_description_html>("public_description_html"),
        jsonmap::Field<&SideBar::Data::m_icon_size>("icon_size"),
        jsonmap::Field<&SideBar::Data::m_suggested_comment_sort>("suggested_comment_sort"),
        jsonmap::Field<&SideBar::Data::m_icon_img>("icon_img"),
        jsonmap::Field<&SideBar::Data::m_header_title>("header_title"),
        jsonmap::Field<&SideBar::Data::m_description>("description"),
        jsonmap::Field<&SideBar::Data::m_user_is_muted>("user_is_muted"),
        jsonmap::Field<&SideBar::Data::m_submit_link_label>("submit_link_label"),
        jsonmap::NullableField<&SideBar::Data::m_accounts_active>("accounts_active"),
        jsonmap::Field<&SideBar::Data::m_public_traffic>("public_traffic"),
        jsonmap::Field<&SideBar::Data::m_header_size>("header_size"),
        jsonmap::NullableField<&SideBar::Data::m_subscribers>("subscribers"),
        jsonmap::Field<&SideBar::Data::m_submit_text_label>("submit_text_label"),
        jsonmap::Field<&SideBar::Data::m_lang>("lang"),
        jsonmap::Field<&SideBar::Data::m_key_color>("key_color"),
        jsonmap::Field<&SideBar::Data::m_name>("name"),
        jsonmap::Field<&SideBar::Data::m_created>("created"),
        jsonmap::Field<&SideBar::Data::m_url>("url"),
        jsonmap::Field<&SideBar::Data::m_quarantine>("quarantine"),
        jsonmap::Field<&SideBar::Data::m_hide_ads>("hide_ads"),
        jsonmap::Field<&SideBar::Data::m_created_utc>("created_utc"),
        jsonmap::Field<&SideBar::Data::m_banner_size>("banner_size"),
        jsonmap::Field<&SideBar::Data::m_user_is_moderator>("user_is_moderator"),
        jsonmap::Field<&SideBar::Data::m_user_sr_theme_enabled>("user_sr_theme_enabled"),
        jsonmap::Field<&SideBar::Data::m_show_media_preview>("show_media_preview"),
        jsonmap::NullableField<&SideBar::Data::m_comment_score_hide_mins>("comment_score_hide_mins"),
        jsonmap::Field<&SideBar::Data::m_subreddit_type>("subreddit_type"),
        jsonmap::Field<&SideBar::Data::m_submission_type>("submission_type"),
        jsonmap::Field<&SideBar::Data::m_user_is_subscriber>("user_is_subscriber"),
    };
    return map;
}

// The data entry is a shared pointer to the bindable record. Copies of a SubInfo therefore point
// to one and the same object, and a change made through one copy is seen through all of them. It
// is also the object that MoveToUiThread takes out of this root.
const jsonmap::RecordMap<SideBar::SubInfo> &SideBar::SubInfo::JsonMap()
{
    static const jsonmap::RecordMap<SideBar::SubInfo> map{
        Field<&SubInfo::kind>("kind"),
        Field<&SubInfo::data>("data"),
    };
    return map;
}


// A subreddit as one row of a listing. Its keys are those of SideBar::Data without show_media and
// show_media_preview, so a decision about showing media needs the about page. Members are named
// directly and without notices; a view showing such a row is not told when a value is changed
// later.
const jsonmap::RecordMap<Models::Data1> &Models::Data1::JsonMap()
{
    // The adult flag is over18 here and in SideBar::Data, while posts, comments and accounts use
    // over_18. Both spellings are the service's, so making them uniform would leave one side
    // without its flag.
    static const jsonmap::RecordMap<Models::Data1> map{
        jsonmap::Field<&Models::Data1::banner_img>("banner_img"),
        jsonmap::Field<&Models::Data1::submit_text_html>("submit_text_html"),
        jsonmap::Field<&Models::Data1::user_is_banned>("user_is_banned"),
        jsonmap::Field<&Models::Data1::wiki_enabled>("wiki_enabled"),
        jsonmap::Field<&Models::Data1::id>("id"),
        jsonmap::Field<&Models::Data1::user_is_contributor>("user_is_contributor"),
        jsonmap::Field<&Models::Data1::submit_text>("submit_text"),
        jsonmap::Field<&Models::Data1::display_name>("display_name"),
        jsonmap::Field<&Models::Data1::header_img>("header_img"),
        jsonmap::Field<&Models::Data1::description_html>("description_html"),
        jsonmap::Field<&Models::Data1::title>("title"),
        jsonmap::Field<&Models::Data1::collapse_deleted_comments>("collapse_deleted_comments"),
        jsonmap::Field<&Models::Data1::public_description>("public_description"),
        jsonmap::Field<&Models::Data1::over18>("over18"),
        jsonmap::Field<&Models::Data1::public_description_html>("public_description_html"),
        jsonmap::Field<&Models::Data1::icon_size>("icon_size"),
        jsonmap::Field<&Models::Data1::suggested_comment_sort>("suggested_comment_sort"),
        jsonmap::Field<&Models::Data1::icon_img>("icon_img"),
        jsonmap::Field<&Models::Data1::header_title>("header_title"),
        jsonmap::Field<&Models::Data1::description>("description"),
        jsonmap::Field<&Models::Data1::user_is_muted>("user_is_muted"),
        jsonmap::Field<&Models::Data1::submit_link_label>("submit_link_label"),
        jsonmap::Field<&Models::Data1::accounts_active>("accounts_active"),
        jsonmap::Field<&Models::Data1::public_traffic>("public_traffic"),
        jsonmap::Field<&Models::Data1::header_size>("header_size"),
        jsonmap::Field<&Models::Data1::subscribers>("subscribers"),
        jsonmap::Field<&Models::Data1::submit_text_label>("submit_text_label"),
        jsonmap::Field<&Models::Data1::lang>("lang"),
        jsonmap::Field<&Models::Data1::key_color>("key_color"),
        jsonmap::Field<&Models::Data1::name>("name"),
        jsonmap::Field<&Models::Data1::created>("created"),
        jsonmap::Field<&Models::Data1::url>("url"),
        jsonmap::Field<&Models::Data1::quarantine>("quarantine"),
        jsonmap::Field<&Models::Data1::hide_ads>("hide_ads"),
        jsonmap::Field<&Models::Data1::created_utc>("created_utc"),
        jsonmap::Field<&Models::Data1::banner_size>("banner_size"),
        jsonmap::Field<&Models::Data1::user_is_moderator>("user_is_moderator"),
        jsonmap::Field<&Models::Data1::user_sr_theme_enabled>("user_sr_theme_enabled"),
        jsonmap::Field<&Models::Data1::comment_score_hide_mins>("comment_score_hide_mins"),
        jsonmap::Field<&Models::Data1::subreddit_type>("subreddit_type"),
        jsonmap::Field<&Models::Data1::submission_type>("submission_type"),
        jsonmap::Field<&Models::Data1::user_is_subscriber>("user_is_subscriber"),
    };
    return map;
}

// Pairs the kind tag with the subreddit's data. In the service's naming a subreddit is "t5", the
// same tag that an about page has at its root, so one row of this list has the outer shape of a
// whole about reply.
const jsonmap::RecordMap<Models::Child> &Models::Child::JsonMap()
{
    static const jsonmap::RecordMap<Models::Child> map{
        jsonmap::Field<&Models::Child::kind>("kind"),
        jsonmap::Field<&Models::Child::data>("data"),
    };
    return map;
}

// Paging works as for posts: the after value of one page asks for the next. An account with many
// subscriptions gets its list over several pages, so one record of this type is not to be taken
// for the complete list unless after is absent.
const jsonmap::RecordMap<Models::Data> &Models::Data::JsonMap()
{
    static const jsonmap::RecordMap<Models::Data> map{
        jsonmap::Field<&Models::Data::modhash>("modhash"),
        jsonmap::Field<&Models::Data::children>("children"),
        jsonmap::Field<&Models::Data::after>("after"),
        jsonmap::Field<&Models::Data::before>("before"),
    };
    return map;
}

// Root of a page of subreddits, despite the singular name; one subreddit is a Data1 further down.
// Default, subscribed and search lists all arrive in this shape through ReadSubRedditList, so the
// record does not tell which of them it came from.
const jsonmap::RecordMap<Models::SubReddit> &Models::SubReddit::JsonMap()
{
    static const jsonmap::RecordMap<Models::SubReddit> map{
        jsonmap::Field<&Models::SubReddit::kind>("kind"),
        jsonmap::Field<&Models::SubReddit::data>("data"),
    };
    return map;
}

// One picture of an album. The link entry is the address to load, while id alone is not enough for
// that. Whether it moves is told by animated and the media type in type, so a view should not
// judge by the ending of the link.
const jsonmap::RecordMap<ImgurAlbumJsonModel::Image> &ImgurAlbumJsonModel::Image::JsonMap()
{
    // Title and description are per picture and come beside those of the album, which
    // ImgurAlbumJsonModel::Data reads under the same key names. The service sends null for a
    // picture without them, so a caption has to allow for no text.
    static const jsonmap::RecordMap<ImgurAlbumJsonModel::Image> map{
        jsonmap::Field<&ImgurAlbumJsonModel::Image::id>("id"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::title>("title"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::description>("description"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::datetime>("datetime"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::type>("type"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::animated>("animated"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::width>("width"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::height>("height"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::size>("size"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::views>("views"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::bandwidth>("bandwidth"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::vote>("vote"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::favorite>("favorite"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::nsfw>("nsfw"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::section>("section"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::account_url>("account_url"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::account_id>("account_id"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::is_ad>("is_ad"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::tags>("tags"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::in_gallery>("in_gallery"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::link>("link"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::comment_count>("comment_count"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::ups>("ups"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::downs>("downs"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::points>("points"),
        jsonmap::Field<&ImgurAlbumJsonModel::Image::score>("score"),
    };
    return map;
}

// The album around the pictures. Many keys have the same names as in Image, such as views, ups and
// score, but here they count for the album as a whole and are no sum formed by this code.
const jsonmap::RecordMap<ImgurAlbumJsonModel::Data> &ImgurAlbumJsonModel::Data::JsonMap()
{
    // The images_count and images entries are read independently, and no check makes them agree.
    // Loops and page indicators should go by the length of the list that was really read; a count
    // of 12 beside a list of 10 would otherwise lead past the end.
    static const jsonmap::RecordMap<ImgurAlbumJsonModel::Data> map{
        jsonmap::Field<&ImgurAlbumJsonModel::Data::id>("id"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::title>("title"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::description>("description"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::datetime>("datetime"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::cover>("cover"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::cover_width>("cover_width"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::cover_height>("cover_height"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::account_url>("account_url"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::account_id>("account_id"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::privacy>("privacy"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::layout>("layout"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::views>("views"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::link>("link"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::ups>("ups"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::downs>("downs"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::points>("points"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::score>("score"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::is_album>("is_album"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::vote>("vote"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::favorite>("favorite"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::nsfw>("nsfw"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::section>("section"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::comment_count>("comment_count"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::topic>("topic"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::topic_id>("topic_id"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::images_count>("images_count"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::in_gallery>("in_gallery"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::is_ad>("is_ad"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::tags>("tags"),
        jsonmap::Field<&ImgurAlbumJsonModel::Data::images>("images"),
    };
    return map;
}

// Root of an album or gallery reply, filled by ReadAlbum. It has no kind key: the image host wraps
// its data with success and status instead, so the listing roots above are no model for it.
const jsonmap::RecordMap<ImgurAlbumJsonModel::RootObject> &ImgurAlbumJsonModel::RootObject::JsonMap()
{
    // The success and status entries are stored and not acted on. A reply that reports a failure,
    // such as success false with status 404, can still be read into a record as long as its shape
    // fits, so the caller has to look at them, and at data, before showing an album.
    static const jsonmap::RecordMap<ImgurAlbumJsonModel::RootObject> map{
        jsonmap::Field<&ImgurAlbumJsonModel::RootObject::data>("data"),
        jsonmap::Field<&ImgurAlbumJsonModel::RootObject::success>("success"),
        jsonmap::Field<&ImgurAlbumJsonModel::RootObject::status>("status"),
    };
    return map;
}
