#pragma once
// Records of the service's JSON replies and of the image host's album replies, one header per kind of
// reply. Field names are the service's keys; every record is filled by the one mapping of
// JsonMapping.h. Records start empty, 0 or false; null, "" and absent keys follow the mapping's rules.
#include "core/models/AccountRecords.h"
#include "core/models/AlbumRecords.h"
#include "core/models/CommentRecords.h"
#include "core/models/FlairRecords.h"
#include "core/models/ListingRecords.h"
#include "core/models/MessageRecords.h"
#include "core/models/MultiRedditRecords.h"
#include "core/models/SubredditRecords.h"
