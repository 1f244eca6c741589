#pragma once
#include "platform/Frame.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

// The single navigation service over the main page's inner frame. This holds what start-up and
// activation use; the animated navigation builds on it.
class Navigation : public QObject
{
    Q_OBJECT
public:
    explicit Navigation(platform::Frame *innerFrame, QObject *parent = nullptr);
    ~Navigation() override;

    static Navigation *Instance();

    QString CurrentPageType() const;
    // Goes back one page; requires a page to go back to.
    virtual QCoro::Task<> NavigateBack();

    QPointer<platform::Frame> frame;
};
