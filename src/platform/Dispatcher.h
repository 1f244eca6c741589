#pragma once
#include <QCoroTask>
#include <functional>

namespace platform {

// The UI thread's dispatcher: work handed over here runs after pending input and paint events.
namespace Dispatcher {
void RunLowPriority(std::function<void()> work);
// Resumes the awaiting coroutine on the UI thread at low priority.
QCoro::Task<> YieldLowPriority();
} // namespace Dispatcher

} // namespace platform
