#pragma once
// The fake service and one fake desktop for a whole suite, its journal cleared before each test.
#include "FakeDesktop.h"
#include "ServiceFixture.h"

class DesktopTest : public ServiceTest
{
protected:
    static void SetUpTestSuite()
    {
        ServiceTest::SetUpTestSuite();
        desktop = std::make_unique<FakeDesktop>();
        ASSERT_TRUE(desktop->ready);
    }
    static void TearDownTestSuite()
    {
        desktop.reset();
        ServiceTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ServiceTest::SetUp();
        desktop->ClearJournal();
    }

    static inline std::unique_ptr<FakeDesktop> desktop;
};
