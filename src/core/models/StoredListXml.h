#pragma once
// The stored-list document: a whole list of SubRedditInfo or ViewedPostModel as data-contract XML,
// written byte for byte as the older files are, so files written before stay readable.
#include "core/models/ViewRecords.h"

#include <QIODevice>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

namespace StoredListXml {

// The models namespace every element is in, and the schema-instance namespace of "i:nil".
inline constexpr char ModelsNamespace[] = "http://schemas.datacontract.org/2004/07/Brindlecap.Models";
inline constexpr char InstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
// The namespace of a plain list of strings ("ArrayOfstring" of "string" elements).
inline constexpr char ArraysNamespace[] = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// A null pointer / none is an absent entry (written with i:nil="true").
using SubRedditInfoList = QList<std::shared_ptr<SubRedditInfo>>;
using ViewedPostList = QList<std::optional<ViewedPostModel>>;

// Write the whole document; false only when the device fails. The device stays open. ToBytes
// gives empty bytes on failure (a document is never empty).
bool Write(QIODevice &device, const SubRedditInfoList &list);
bool Write(QIODevice &device, const ViewedPostList &list);
QByteArray ToBytes(const SubRedditInfoList &list);
QByteArray ToBytes(const ViewedPostList &list);

// More entries than any list the app writes can hold within the 16 MiB it reads of a list file
// (a subreddit entry takes some 190 bytes at the least): 16 MiB of empty entries would otherwise
// make a million records (550 MB).
inline constexpr qsizetype MaxEntries = 100000;

// Read one whole document; none when it is not well-formed, has another root, holds stray text, a
// bad or nil boolean or number, or more than MaxEntries entries.
std::optional<SubRedditInfoList> ReadSubRedditInfoList(QIODevice &device);
std::optional<ViewedPostList> ReadViewedPostList(QIODevice &device);
std::optional<SubRedditInfoList> ReadSubRedditInfoList(const QByteArray &bytes);
std::optional<ViewedPostList> ReadViewedPostList(const QByteArray &bytes);

// A list of strings in the "ArrayOfstring" form; nil entries are passed over when read.
bool Write(QIODevice &device, const QStringList &list);
QByteArray ToBytes(const QStringList &list);
std::optional<QStringList> ReadStringList(const QByteArray &bytes);

} // namespace StoredListXml
