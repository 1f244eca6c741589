#pragma once
// Lists of comments alone (the inbox's replies, a user's comments): read on the pool, each item
// given its vote arrows from `likes` and marked when the signed-in user wrote it.
#include "core/models/ServiceRecords.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace commentitems {

struct Items
{
    QList<std::shared_ptr<modelComments::Data2>> items;
    // False when an item without its record ended the page early.
    bool complete = true;
};

// Arrows from `likes` (none: neither; true: up; false: down); `isCommenter` for the account's own.
void MarkVotesAndOwner(modelComments::Data2 &item, const std::optional<QString> &account);
// The items of the listing at `path`; none when the read fails or the reply is no listing.
QCoro::Task<std::optional<Items>> Read(QString path);

} // namespace commentitems
