#pragma once
#include "core/service/RedditAPICalls.h"

#include <QByteArray>
#include <QCoroFuture>
#include <QCoroTask>
#include <QString>
#include <QtConcurrent>
#include <simdjson.h>
#include <type_traits>
#include <utility>

namespace service {

// Built in a plain function, not in a coroutine body: g++ 12 at -O2 mishandles a lambda with
// an init-capture made inside a coroutine (the subreddit list walk read dead strings after the
// next suspension).
// The pool's whole job for one reply (the benchmarks run it on their own thread).
template <typename Reader>
std::invoke_result_t<Reader, const QByteArray &> FixAndRead(QByteArray body, Reader &reader)
{
    QByteArray fixed = RedditAPICalls::ForReading(std::move(body));
    // As the text it once was: a stray invalid byte becomes U+FFFD instead of failing the parse.
    if (!simdjson::validate_utf8(fixed.constData(), size_t(fixed.size())))
        fixed = QString::fromUtf8(fixed).toUtf8();
    return reader(std::as_const(fixed));
}

template <typename Reader>
QFuture<std::invoke_result_t<Reader, const QByteArray &>> StartReading(QByteArray body, Reader reader)
{
    return QtConcurrent::run([body = std::move(body), reader = std::move(reader)]() mutable {
        return FixAndRead(std::move(body), reader);
    });
}

// Applies the display fixes and reads the records on the thread pool: the UI thread only hands
// the bytes over and takes the records back.
template <typename Reader>
QCoro::Task<std::invoke_result_t<Reader, const QByteArray &>> ReadOnPool(QByteArray body, Reader reader)
{
    auto parsed = StartReading(std::move(body), std::move(reader));
    co_return co_await parsed;
}

} // namespace service
