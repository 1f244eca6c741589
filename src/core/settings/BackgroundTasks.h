#pragma once
#include <QCoroTask>

// Registration of the background program's five tasks with the user's scheduler.
class BackgroundTasks
{
public:
    // Registers, in order, each task no registration carries the name of yet. Stops quietly
    // when background access is denied; a scheduler failure faults the task, keeping the
    // registrations already made.
    static QCoro::Task<> SetUp();
    // Removes every registration of the app, stopping a running instance.
    static QCoro::Task<> UnregisterAll();
};
