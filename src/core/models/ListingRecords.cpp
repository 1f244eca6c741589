/*
 * Declares how the JSON of a post listing, and of the awards on its posts, maps onto records. Each
 * JsonMap() hands out one table that pairs JSON keys with members, and a member whose type has a
 * table of its own is read through that one, so a read descends from the listing envelope through
 * children and post down to previews and media. A conversion that fails at the bottom returns
 * false through every level above it and fails the whole read. The one field with logic of its own
 * is the award's icon list, whose setter also fills the award's url, which makes the order of that
 * table matter.
 */
#include "core/models/ListingRecords.h"

using jsonmap::Element;
using jsonmap::Field;

// As in the other JsonMap functions here, the table is a local static: the first call builds it,
// and C++ makes threads that arrive meanwhile wait until it is complete. Helper threads mapping
// one list can therefore ask for it at the same time. Later calls return the same object, which is
// only read. The keys are kept as string_views without a copy, so they must be literals or other
// text that outlives the table.
const jsonmap::RecordMap<ResizedIcons> &ResizedIcons::JsonMap()
{
    static const jsonmap::RecordMap<ResizedIcons> map{Field<&ResizedIcons::url>("url")};
    return map;
}

// Stores the icons and derives url from them: icons with urls a, b, c give b, and a single icon a
// gives a. The table's reader calls it too, so reading a reply and setting the list from code
// derive url the same way.
void AllAwardsModel::setResized_icons(std::optional<QList<ResizedIcons>> value)
{
    // From here on only the member may be tested, since value has been moved from.
    m_resized_icons = std::move(value);
    // No list and an empty list both leave url as it was, so clearing the icons does not clear a
    // url set earlier. This return also makes at(0) and at(1) below valid: past it the size is 1
    // or at least 2.
    if (!m_resized_icons || m_resized_icons->isEmpty())
        return;
    // The second rendition in the service's order is the size the views show.
    url = m_resized_icons->size() == 1 ? m_resized_icons->at(0).url : m_resized_icons->at(1).url;
}

const jsonmap::RecordMap<AllAwardsModel> &AllAwardsModel::JsonMap()
{
    // "resized_icons" must stay ahead of "url", because fields are converted in table order. With
    // icons a, b and an own "url" of c, the setter first puts b in url and the later field
    // replaces it with c; without a "url" member b stays. In the opposite order the icons would
    // overwrite the award's own url.
    static const jsonmap::RecordMap<AllAwardsModel> map{
        Field<&AllAwardsModel::count>("count"),
        jsonmap::Custom<&AllAwardsModel::m_resized_icons>("resized_icons",
         [](AllAwardsModel &r, Element e) {
             // Converted into a local first, so a list with a bad item returns false before the
             // setter runs and neither the stored icons nor url change.
             std::optional<QList<ResizedIcons>> icons;
             if (!jsonmap::Convert(e, icons))
                 return false;
             // Goes through the setter because a plain Field would store the list and leave url
             // underived. A null or "" list arrives here as none, which the setter stores without
             // touching url.
             r.setResized_icons(std::move(icons));
             return true;
         }),
        Field<&AllAwardsModel::url>("url"),
    };
    return map;
}

// An empty object {} is still an object, so it reads successfully and leaves all four fields at
// their defaults. A successful read therefore does not show that there is anything to embed.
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

// Has the same keys as MediaEmbed but needs its own table, since a descriptor is bound to the
// members of one record type. A key added to one is not picked up by the other.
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

// Unlike Media, this has no "reddit_video" field, so such a member under this record is passed
// over.
const jsonmap::RecordMap<SubRedditPostsModel::SecureMedia> &SubRedditPostsModel::SecureMedia::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::SecureMedia> map{
        jsonmap::Field<&SubRedditPostsModel::SecureMedia::event_id>("event_id"),
        jsonmap::Field<&SubRedditPostsModel::SecureMedia::type>("type"),
    };
    return map;
}

// Members without a field here are skipped without being converted. Dump writes fields only, so
// its output holds "fallback_url" alone and is no full copy of what was received.
const jsonmap::RecordMap<SubRedditPostsModel::RedditVideo> &SubRedditPostsModel::RedditVideo::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::RedditVideo> map{
        jsonmap::Field<&SubRedditPostsModel::RedditVideo::fallback_url>("fallback_url"),
    };
    return map;
}

const jsonmap::RecordMap<SubRedditPostsModel::Media> &SubRedditPostsModel::Media::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Media> map{
        jsonmap::Field<&SubRedditPostsModel::Media::event_id>("event_id"),
        jsonmap::Field<&SubRedditPostsModel::Media::type>("type"),
        jsonmap::Field<&SubRedditPostsModel::Media::reddit_video>("reddit_video"),
    };
    return map;
}

const jsonmap::RecordMap<SubRedditPostsModel::Source> &SubRedditPostsModel::Source::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Source> map{
        jsonmap::Field<&SubRedditPostsModel::Source::url>("url"),
        jsonmap::Field<&SubRedditPostsModel::Source::width>("width"),
        jsonmap::Field<&SubRedditPostsModel::Source::height>("height"),
    };
    return map;
}

const jsonmap::RecordMap<SubRedditPostsModel::Resolution> &SubRedditPostsModel::Resolution::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Resolution> map{
        jsonmap::Field<&SubRedditPostsModel::Resolution::url>("url"),
        jsonmap::Field<&SubRedditPostsModel::Resolution::width>("width"),
        jsonmap::Field<&SubRedditPostsModel::Resolution::height>("height"),
    };
    return map;
}

// Only "source" is taken. Anything beside it is never converted, so it cannot fail the read and
// takes nothing from the reply's record allowance.
const jsonmap::RecordMap<SubRedditPostsModel::Gif> &SubRedditPostsModel::Gif::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Gif> map{
        jsonmap::Field<&SubRedditPostsModel::Gif::source>("source"),
    };
    return map;
}

const jsonmap::RecordMap<SubRedditPostsModel::Mp4> &SubRedditPostsModel::Mp4::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Mp4> map{
        jsonmap::Field<&SubRedditPostsModel::Mp4::source>("source"),
    };
    return map;
}

const jsonmap::RecordMap<SubRedditPostsModel::Variants> &SubRedditPostsModel::Variants::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Variants> map{
        jsonmap::Field<&SubRedditPostsModel::Variants::gif>("gif"),
        jsonmap::Field<&SubRedditPostsModel::Variants::mp4>("mp4"),
    };
    return map;
}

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

const jsonmap::RecordMap<SubRedditPostsModel::Preview> &SubRedditPostsModel::Preview::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Preview> map{
        jsonmap::Field<&SubRedditPostsModel::Preview::images>("images"),
    };
    return map;
}

// These fields all store straight into members, so their order changes no value; it only settles
// which of two failing fields is reported. They use Field, not NullableField: a null for a member
// that is a plain number or boolean fails the read, so a key that may come as null needs an
// optional member or NullableField. The 55 fields fit the 128 places RecordMap::Read keeps on the
// stack; past 128 each read would allocate.
const jsonmap::RecordMap<SubRedditPostsModel::Data2> &SubRedditPostsModel::Data2::JsonMap()
{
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

// "kind" is stored but not consulted: "data" goes through the same reader whatever the kind says,
// and keys that reader does not know are ignored.
const jsonmap::RecordMap<SubRedditPostsModel::Child> &SubRedditPostsModel::Child::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::Child> map{
        jsonmap::Field<&SubRedditPostsModel::Child::kind>("kind"),
        jsonmap::Field<&SubRedditPostsModel::Child::data>("data"),
    };
    return map;
}

// For "children", [] gives an empty list while null or "" gives none, so code using it has to
// handle both.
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

// The outermost object of a listing. Keys of a failed read are noted as the calls return,
// innermost first, so a bad score in a post is reported as "data.children.data.score", the first
// "data" being the one read here.
const jsonmap::RecordMap<SubRedditPostsModel::SubPosts> &SubRedditPostsModel::SubPosts::JsonMap()
{
    static const jsonmap::RecordMap<SubRedditPostsModel::SubPosts> map{
        jsonmap::Field<&SubRedditPostsModel::SubPosts::kind>("kind"),
        jsonmap::Field<&SubRedditPostsModel::SubPosts::data>("data"),
    };
    return map;
}
