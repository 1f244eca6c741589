/*
 * Ties the members of the album, picture and reply records to the JSON keys they are read from, so
 * the shared mapping code can fill these structs without a parser written for them. Each JsonMap
 * returns the table of its own struct, and the tables follow the nesting of the reply: the root
 * holds the album, and the album holds a list of pictures. A table holds only pairs of key and
 * member and no record data, so one table serves any number of records. A member left out of its
 * table keeps its default, whatever the reply says.
 */
#include "core/models/AlbumRecords.h"

using jsonmap::Field;

// The member is a template argument and the key a separate string. A wrong member name therefore
// fails to compile, while a misspelt key compiles and leaves its field unset. When a member is
// renamed, the string has to stay as the service spells it.
const jsonmap::RecordMap<ImgurAlbumJsonModel::Image> &ImgurAlbumJsonModel::Image::JsonMap()
{
    // Built on the first call and kept until the program ends, which is why a reference to it can
    // be handed out. C++ has one thread build a local static while others wait, so first calls
    // from several threads still share one table.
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

// Many keys here also occur in Image, but the member types can differ: score is a raw JSON value
// there and an optional 32-bit number here.
const jsonmap::RecordMap<ImgurAlbumJsonModel::Data> &ImgurAlbumJsonModel::Data::JsonMap()
{
    // The images entry leads to a list of Image records, whose keys are listed in Image::JsonMap
    // and not repeated here.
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

// The success and status keys sit beside data and not inside it, so they have a place even in a
// reply that brings no album.
const jsonmap::RecordMap<ImgurAlbumJsonModel::RootObject> &ImgurAlbumJsonModel::RootObject::JsonMap()
{
    static const jsonmap::RecordMap<ImgurAlbumJsonModel::RootObject> map{
        jsonmap::Field<&ImgurAlbumJsonModel::RootObject::data>("data"),
        jsonmap::Field<&ImgurAlbumJsonModel::RootObject::success>("success"),
        jsonmap::Field<&ImgurAlbumJsonModel::RootObject::status>("status"),
    };
    return map;
}
