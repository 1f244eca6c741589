#pragma once
// The system clipboard and the screen, behind calls tests can feed.
#include <QCoroTask>
#include <QSize>
#include <QString>
#include <optional>

namespace platform {

// The clipboard's text, or none when it holds no text.
QCoro::Task<std::optional<QString>> ClipboardTextAsync();
void SetClipboardText(const QString &text);

// The primary screen's size in device pixels (logical size times the pixel ratio).
QSize RawScreenSize();
// Tests: a fixed size in place of the screen's; none restores the screen's.
void SetRawScreenSizeForTests(std::optional<QSize> size);

} // namespace platform
