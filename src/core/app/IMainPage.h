#pragma once
#include <QString>
#include <QtPlugin>

// What start-up and activation ask of the main page. The main page implements it (and names it
// in Q_INTERFACES), so App reaches the page by type, never by member names in strings.
class IMainPage
{
public:
    virtual ~IMainPage() = default;
    // Loads a link in the running app; the page works on it by itself (the caller does not wait).
    virtual void ParseAndLoadNavigationUrl(const QString &link) = 0;
    // Runs the GoToInboxCommand of the page's data context, the main view model, without a parameter.
    virtual void ExecuteGoToInbox() = 0;
};

#define IMainPage_iid "org.brindlecap.IMainPage"
Q_DECLARE_INTERFACE(IMainPage, IMainPage_iid)
