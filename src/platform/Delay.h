#pragma once
#include <QCoroTask>
#include <chrono>

namespace platform {

// Every fixed wait of the app goes through here. BRINDLECAP_TIME_SCALE (read once, default 1)
// multiplies the waits so tests run the same code paths quickly.
double TimeScale();
std::chrono::milliseconds Scaled(std::chrono::milliseconds wait);
QCoro::Task<> Delay(std::chrono::milliseconds wait);

} // namespace platform
