/*
 * Gives start-up tests a main page that records what it is asked to do. Links go into a list and
 * inbox calls run a command that only counts, while a flag or the navigation parameter "fail"
 * makes the matching step throw.
 */
#pragma once
#include "core/app/IMainPage.h"
#include "core/bindable/DelegateCommand.h"
#include "platform/Frame.h"

#include <QObject>
#include <QStringList>
#include <stdexcept>
#include <QtQml/qqmlregistration.h>

// The main page's side of start-up: the link hand-over and the view model's inbox command.
class TestViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *GoToInboxCommand READ GoToInboxCommand CONSTANT)
public:
    QObject *GoToInboxCommand() { return &command; }
    int inboxRuns = 0;
    DelegateCommand command{[this](const QVariant &) { ++inboxRuns; }};
};

class TestMainPage : public platform::Page, public IMainPage
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(IMainPage)
    Q_PROPERTY(QObject *DataContext READ DataContext CONSTANT)
public:
    QObject *DataContext() { return &viewModel; }
    void ParseAndLoadNavigationUrl(const QString &link) override { loadedLinks << link; }
    void ExecuteGoToInbox() override
    {
        // Thrown before the command runs, so a failed call leaves inboxRuns unchanged.
        if (failInbox)
            throw std::runtime_error("the inbox failed");
        viewModel.command.Execute();
    }
    void OnNavigatedTo(const QVariant &parameter) override
    {
        // An empty parameter converts to an empty string and passes.
        if (parameter.toString() == QLatin1String("fail"))
            throw std::runtime_error("the page failed");
    }
    bool failInbox = false;
    QStringList loadedLinks;
    TestViewModel viewModel;
};
