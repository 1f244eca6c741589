// Writes COUNT keys "PREFIX-i" into the local settings: a second process for the concurrency test.
#include "platform/ApplicationData.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    auto &local = platform::ApplicationData::LocalSettings();
    for (int i = 0; i < count; ++i)
        local.Insert(prefix + QLatin1Char('-') + QString::number(i), qint32(i));
    return platform::ApplicationData::FlushAll() ? 0 : 1;
}
