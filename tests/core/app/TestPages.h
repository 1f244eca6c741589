#pragma once
#include "core/bindable/DelegateCommand.h"
#include "platform/Frame.h"

#include <QObject>
#include <QStringList>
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

class TestMainPage : public platform::Page
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *DataContext READ DataContext CONSTANT)
public:
    QObject *DataContext() { return &viewModel; }
    Q_INVOKABLE void ParseAndLoadNavigationUrl(const QString &link) { loadedLinks << link; }
    QStringList loadedLinks;
    TestViewModel viewModel;
};
