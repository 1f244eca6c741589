#include "core/session/ReplyDocument.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
QByteArray ListOf(const QByteArray &item, qsizetype count)
{
    QByteArray out = "[";
    out.reserve(item.size() * count + count + 2);
    for (qsizetype i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += item;
    }
    return out + "]";
}
} // namespace

// Replies read for a few fields: a reply that the document model would blow up many times over is
// not modelled; every real answer and the bounds themselves are.
TEST(ReplyDocument, ModelsRealRepliesAndRefusesBlowUps)
{
    using service::MaxDocumentContainers;
    using service::MaxDocumentValues;
    const struct
    {
        const char *name;
        QByteArray json;
        bool modelled;
    } cases[] = {
        {"an unread listing", R"({"kind":"Listing","data":{"children":[{"kind":"t4","data":{"name":"t4_a","body":"x, [y] {z}"}}]}})", true},
        {"as many containers as allowed", ListOf("[]", MaxDocumentContainers - 1), true},
        {"one container more", ListOf("[]", MaxDocumentContainers), false},
        {"nested empty lists", ListOf("[[]]", 1000000), false},
        {"as many values as allowed", ListOf("0", MaxDocumentValues + 1), true},
        {"one value more", ListOf("0", MaxDocumentValues + 2), false},
        // Brackets and commas inside strings are text, however many.
        {"a string of brackets and commas", "[\"" + QByteArray(4 * MaxDocumentValues, ',') + QByteArray(MaxDocumentContainers * 2, '[')
                                                + "\\\"" + QByteArray(MaxDocumentContainers * 2, '{') + "\"]",
         true},
        {"not JSON", "<html>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonDocument doc = service::ReplyDocument(c.json);
        EXPECT_EQ(!doc.isNull(), c.modelled);
    }
    EXPECT_EQ(service::ReplyDocument(cases[0].json).object()["data"].toObject()["children"].toArray().size(), 1);
}
