#pragma once
#include "core/bindable/DelegateCommand.h"
#include "core/bindable/ViewModelBase.h"
#include "core/desktop/CompanionLink.h"
#include "core/models/ObservableCollection.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace platform {
class SettingsContainer;
}

// The companion light link's setup: the companion's lights, the ones to flash, on or off, a test.
class GlimraSetupViewModel : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool IsGlimraEnabled READ IsGlimraEnabled WRITE SetIsGlimraEnabled NOTIFY IsGlimraEnabledChanged)
    Q_PROPERTY(ObservableCollectionBase *AllHueLights READ AllHueLightsModel CONSTANT)
    Q_PROPERTY(bool IsLoading READ IsLoading WRITE SetIsLoading NOTIFY IsLoadingChanged)
    Q_PROPERTY(DelegateCommand *GetLightsCommand READ GetLightsCommand CONSTANT)
    Q_PROPERTY(DelegateCommand *SendTestCommand READ SendTestCommand CONSTANT)
public:
    explicit GlimraSetupViewModel(QObject *parent = nullptr);

    // Absent or not a boolean: false is written and answered.
    bool IsGlimraEnabled();
    void SetIsGlimraEnabled(bool value);
    ObservableCollection<HueLight> &AllHueLights() { return m_AllHueLights; }
    // Absent: "[]" is written first.
    QList<HueLight> SelectedLights();
    void SetSelectedLights(const QList<HueLight> &lights);
    bool IsLoading() const { return m_IsLoading; }
    void SetIsLoading(bool value) { SetIfChanged(m_IsLoading, value, "IsLoading"); }
    DelegateCommand *GetLightsCommand() const { return m_GetLightsCommand; }
    DelegateCommand *SendTestCommand() const { return m_SendTestCommand; }

    // The two commands, for markup.
    Q_INVOKABLE void GetLights() { m_GetLightsCommand->Execute(); }
    Q_INVOKABLE void SendTest() { m_SendTestCommand->Execute(); }
    // The view's selection, as rows of AllHueLights in selection order.
    Q_INVOKABLE void SelectRows(const QList<int> &rows);
    // The rows of AllHueLights holding the saved lights, in the saved order.
    Q_INVOKABLE QList<int> SavedRows();

    QCoro::Task<> OnGetLights();
    QCoro::Task<> OnSendTest();

signals:
    void IsGlimraEnabledChanged();
    void IsLoadingChanged();
    void SelectedLightsChanged();
    // The light list has been filled.
    void LoadSavedLightsEvent();

private:
    ObservableCollectionBase *AllHueLightsModel() { return &m_AllHueLights; }

    ObservableCollection<HueLight> m_AllHueLights;
    bool m_IsLoading = false;
    platform::SettingsContainer *_localSettings = nullptr;
    DelegateCommand *m_GetLightsCommand = nullptr;
    DelegateCommand *m_SendTestCommand = nullptr;
};
