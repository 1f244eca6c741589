#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace background {

// One run of a named task: its exit code. Unknown names give none.
struct TaskEntry {
    const char *name;
    QCoro::Task<int> (*run)(QStringList arguments);
};

const TaskEntry *FindTask(const QString &name);

// The launcher badge set to the number of our notifications on the desktop.
void UpdateBadge();

} // namespace background
