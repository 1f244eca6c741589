#pragma once
// The comment-viewing mode picks the flip item and the single-post viewer: the two exact texts,
// compared case-sensitively, and the fancy views for anything else.
#include <QString>

namespace commentviewing {

enum class Mode { Tap, Swipe, Fancy };

inline Mode ModeFor(const QString &text)
{
    if (text == QLatin1String("Tap to view"))
        return Mode::Tap;
    if (text == QLatin1String("Swipe to view"))
        return Mode::Swipe;
    return Mode::Fancy;
}

inline QString ViewerFor(const QString &text)
{
    switch (ModeFor(text)) {
    case Mode::Tap:
        return QStringLiteral("SinglePostView");
    case Mode::Swipe:
        return QStringLiteral("SinglePostViewSwipeComments");
    case Mode::Fancy:
        break;
    }
    return QStringLiteral("SinglePostViewFancy");
}

inline QString FlipItemFor(const QString &text)
{
    switch (ModeFor(text)) {
    case Mode::Tap:
        return QStringLiteral("FlipviewTitleContentView");
    case Mode::Swipe:
        return QStringLiteral("FlipviewTitleContentViewSwipeComments");
    case Mode::Fancy:
        break;
    }
    return QStringLiteral("FlipviewTitleContentViewFancy");
}

} // namespace commentviewing
