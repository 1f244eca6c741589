#include "core/session/SessionEvents.h"

#include "core/session/Session.h"

#include <QCoroSignal>
#include <cstdio>

SessionEvents &SessionEvents::Instance()
{
    static SessionEvents instance;
    return instance;
}

bool SessionEvents::AllowJavaScript()
{
    return Instance().m_allowJavaScript;
}

void SessionEvents::SetAllowJavaScript(bool value)
{
    SessionEvents &self = Instance();
    if (self.m_allowJavaScript == value)
        return;
    self.m_allowJavaScript = value;
    emit self.AllowJavaScriptChanged();
}

void SessionEvents::TokensApplied()
{
    Session::TokensPending = false;
    emit Instance().StoredTokensApplied();
}

QCoro::Task<> SessionEvents::WaitForTokensAsync()
{
    while (Session::TokensPending)
        co_await qCoro(&Instance(), &SessionEvents::StoredTokensApplied);
}

void SessionEvents::RequestTheme(bool dark)
{
    emit Instance().ThemeRequested(dark);
}

// Error texts can carry request details; tokens never reach the log.
QString SessionEvents::WithoutSecrets(QString text)
{
    for (const auto &secret : {Session::AccessToken, Session::RefreshToken}) {
        if (secret && secret->size() >= 4)
            text.replace(*secret, QStringLiteral("[token]"));
    }
    return text;
}

void SessionEvents::ReportUnhandled(const QString &what)
{
    std::fprintf(stderr, "brindlecap: unhandled error: %s\n", qPrintable(WithoutSecrets(what)));
}

void SessionEvents::ReportUnobserved(const QString &what)
{
    std::fprintf(stderr, "brindlecap: unobserved task error: %s\n", qPrintable(WithoutSecrets(what)));
}
