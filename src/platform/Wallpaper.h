#pragma once
#include <QCoroTask>
#include <QString>

namespace platform {

// Sets the desktop wallpaper or the lock-screen picture from a stored file: through the desktop
// portal, or GNOME's settings where no portal answers.
class Wallpaper
{
public:
    enum class Target { Background, Lockscreen };

    static QCoro::Task<bool> IsSupportedAsync();
    // True when the desktop took the picture.
    static QCoro::Task<bool> SetAsync(QString path, Target target);
};

} // namespace platform
