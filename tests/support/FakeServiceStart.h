#pragma once
// The fake service started over a data folder, for the test programs that run the app as a whole
// (they link the fake service but not the app's core).
#include "FakeService.h"

#include <memory>
#include <string>

namespace testsupport {

// On loopback over that data folder; null when it did not start.
inline std::unique_ptr<fakeservice::FakeService> StartFakeServiceOn(const std::string &dataDir)
{
    fakeservice::Options options;
    options.dataDir = dataDir;
    auto service = std::make_unique<fakeservice::FakeService>(options);
    if (service->Start() <= 0)
        service.reset();
    return service;
}

} // namespace testsupport
