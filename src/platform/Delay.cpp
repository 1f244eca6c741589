#include "platform/Delay.h"

#include <QCoroTimer>
#include <QtGlobal>
#include <cmath>

namespace platform {

double TimeScale()
{
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("BRINDLECAP_TIME_SCALE").toDouble(&ok);
        return ok && value >= 0.0 && std::isfinite(value) ? value : 1.0;
    }();
    return scale;
}

std::chrono::milliseconds Scaled(std::chrono::milliseconds wait)
{
    return std::chrono::milliseconds(static_cast<qint64>(std::llround(double(wait.count()) * TimeScale())));
}

QCoro::Task<> Delay(std::chrono::milliseconds wait)
{
    co_await QCoro::sleepFor(Scaled(wait));
}

} // namespace platform
