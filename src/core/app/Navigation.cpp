#include "core/app/Navigation.h"

#include <stdexcept>

namespace {
Navigation *g_instance = nullptr;
}

Navigation::Navigation(platform::Frame *innerFrame, QObject *parent) : QObject(parent), frame(innerFrame)
{
    if (g_instance)
        throw std::logic_error("Only one navigation service can exist.");
    g_instance = this;
}

Navigation::~Navigation()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Navigation *Navigation::Instance()
{
    return g_instance;
}

QString Navigation::CurrentPageType() const
{
    return frame ? frame->CurrentPageType() : QString();
}

QCoro::Task<> Navigation::NavigateBack()
{
    if (frame)
        frame->GoBack();
    co_return;
}
