#pragma once
#include "core/service/RedditAPICalls.h"

#include <QByteArray>
#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent>
#include <simdjson.h>
#include <utility>
#include <type_traits>

namespace service {

// Applies the display fixes and reads the records on the thread pool: the UI thread only hands
// the bytes over and takes the records back.
template <typename Reader>
QCoro::Task<std::invoke_result_t<Reader, const QByteArray &>> ReadOnPool(QByteArray body, Reader reader)
{
    auto parsed = QtConcurrent::run([body = std::move(body), reader = std::move(reader)]() mutable {
        QByteArray fixed = RedditAPICalls::ForReading(std::move(body));
        // As the text it once was: a stray invalid byte becomes U+FFFD instead of failing the parse.
        if (!simdjson::validate_utf8(fixed.constData(), size_t(fixed.size())))
            fixed = QString::fromUtf8(fixed).toUtf8();
        return reader(std::as_const(fixed));
    });
    co_return co_await parsed;
}

} // namespace service
