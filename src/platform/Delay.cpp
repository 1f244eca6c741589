#include "platform/Delay.h"

#include <QCoroTimer>
#include <QTimer>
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
    // Precise: a coarse timer may fire up to 5 % early, and a wait is a wait of at least this long.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(Scaled(wait));
    co_await qCoro(timer).waitForTimeout();
}

} // namespace platform
