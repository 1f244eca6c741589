/*
 * Asks the companion app for its lights, keeps the user's choice among them in local settings, and
 * flashes the chosen ones as a test. Loading fills the light list and then raises
 * LoadSavedLightsEvent, after which SavedRows can turn the stored choice into rows and SelectRows
 * can store a new one. Both commands start coroutines that report failures through dialogs instead
 * of to their caller.
 */
#include "Views/Settings/GlimraSetupViewModel.h"

#include "core/session/Prompts.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/ApplicationData.h"

#include <QCollator>
#include <QPointer>
#include <algorithm>


GlimraSetupViewModel::GlimraSetupViewModel(QObject *parent)
    : ViewModelBase(parent)
    , _localSettings(&platform::ApplicationData::LocalSettings())
{
    // Not awaited: a second tap starts a second, independent run.
    m_GetLightsCommand = new DelegateCommand([this](const QVariant &) { MainPageViewModel::StartDetached(OnGetLights()); }, {},
                                             this);
    m_SendTestCommand = new DelegateCommand([this](const QVariant &) { MainPageViewModel::StartDetached(OnSendTest()); }, {},
                                            this);
}

// A stored text such as "true" is not converted: its type differs, so it is replaced by false.
bool GlimraSetupViewModel::IsGlimraEnabled()
{
    const auto value = _localSettings->Lookup(CompanionLink::IsEnabledKey);
    if (!value || value->typeId() != QMetaType::Bool) {
        // Written without a change notice: a binding reading this would otherwise loop.
        _localSettings->Insert(CompanionLink::IsEnabledKey, false);
        return false;
    }
    return value->toBool();
}

// The flag is stored before the signal, so a binding that reads again gets the new value. There is
// no test for an equal value: setting true twice loads the lights twice.
void GlimraSetupViewModel::SetIsGlimraEnabled(bool value)
{
    _localSettings->Insert(CompanionLink::IsEnabledKey, value);
    emit IsGlimraEnabledChanged();
    if (value)
        m_GetLightsCommand->Execute();
}

QList<HueLight> GlimraSetupViewModel::SelectedLights()
{
    // The first read goes through the setter, so it also emits SelectedLightsChanged.
    if (!_localSettings->Lookup(CompanionLink::SelectedLightsKey))
        SetSelectedLights({});
    // Stored text that does not parse reads as no selection, and the text itself is left in place.
    return CompanionLink::ParseLights(_localSettings->LookupText(CompanionLink::SelectedLightsKey)).value_or(QList<HueLight>());
}

void GlimraSetupViewModel::SetSelectedLights(const QList<HueLight> &lights)
{
    _localSettings->Insert(CompanionLink::SelectedLightsKey, CompanionLink::SerializeLights(lights));
    emit SelectedLightsChanged();
}

// Replaces the whole saved selection. With three lights loaded, rows {2, 0, 5} save the third
// light, then the first; 5 is out of range and is dropped. No rows at all save an empty selection.
void GlimraSetupViewModel::SelectRows(const QList<int> &rows)
{
    QList<HueLight> lights;
    for (int row : rows)
        if (row >= 0 && row < m_AllHueLights.Count())
            lights.append(m_AllHueLights.At(row));
    SetSelectedLights(lights);
}

// Lights are matched by id, so one with a changed name is still found. Saved ids B, X, A against a
// loaded list A, B give {1, 0}: X has no row and is left out.
QList<int> GlimraSetupViewModel::SavedRows()
{
    QList<int> rows;
    for (const HueLight &saved : SelectedLights()) {
        const auto &all = m_AllHueLights.Items();
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const HueLight &l) { return l.Id == saved.Id; });
        if (found != all.cend())
            rows.append(int(found - all.cbegin()));
    }
    return rows;
}

QCoro::Task<> GlimraSetupViewModel::OnGetLights()
{
    // The view model can be destroyed while a call is awaited. This pointer then turns null, and
    // it is tested before members are used again.
    QPointer<GlimraSetupViewModel> self(this);
    SetIsLoading(true);
    try {
        platform::AppServiceConnection connection = CompanionLink::Connection();
        auto opened = connection.OpenAsync();
        const auto status = co_await std::move(opened);
        if (!self)
            co_return;
        if (status != platform::AppServiceConnection::Status::Success) {
            // Loading ends before the dialog opens, so the page does not look busy until the user
            // closes it.
            SetIsLoading(false);
            auto shown = prompts::ShowDialog(QStringLiteral("You need to have Glimra for Hue installed."));
            co_await std::move(shown);
            co_return;
        }
        auto asked = connection.RequestAsync(CompanionLink::GetLightsMessage());
        const auto reply = co_await std::move(asked);
        if (!self)
            co_return;
        // Caught below, so a missing answer ends in the same dialog as an unexpected exception.
        if (!reply)
            throw std::runtime_error("no answer");
        m_AllHueLights.Clear();
        QList<HueLight> lights;
        for (auto it = reply->cbegin(); it != reply->cend(); ++it) {
            // One value with the marker rejects the whole reply. Lights gathered so far are
            // dropped, and the visible list stays empty because it was cleared above.
            if (it.value().contains(CompanionLink::FailureMarker)) {
                SetIsLoading(false);
                auto shown = prompts::ShowDialog(QStringLiteral(
                    "Glimra failed to connect with your Hue lights. Please ensure you are on the same network and try again. "
                    "If this is a fresh install of Glimra, please launch and set up your Hue bridge first."));
                co_await std::move(shown);
                co_return;
            }
            lights.append(HueLight{it.key(), it.value()});
        }
        QCollator collator;
        // Names are ordered by the locale's rules, and lights with equal names keep the order they
        // had in the reply.
        std::stable_sort(lights.begin(), lights.end(),
                         [&collator](const HueLight &a, const HueLight &b) { return collator.compare(a.Name, b.Name) < 0; });
        m_AllHueLights.AddRange(lights);
        // Must follow AddRange: SavedRows finds nothing until the lights are in the list.
        emit LoadSavedLightsEvent();
        SetIsLoading(false);
        co_return;
    } catch (...) {
    }
    // Reached only after an exception. The dialog waits until here because co_await is not allowed
    // inside a catch handler.
    if (!self)
        co_return;
    SetIsLoading(false);
    auto shown = prompts::ShowDialog(QStringLiteral("An unknown error occurred."));
    co_await std::move(shown);
}

QCoro::Task<> GlimraSetupViewModel::OnSendTest()
{
    // The ids are copied before the first wait and no member is used after it, so this coroutine
    // needs no guard pointer.
    QStringList ids;
    for (const HueLight &light : SelectedLights())
        ids.append(light.Id);
    // A selection saved earlier is not enough: the light list must also have been loaded in this
    // view model.
    if (m_AllHueLights.Count() == 0 || ids.isEmpty()) {
        auto shown = prompts::ShowDialog(QStringLiteral("Please select a light to send a test command to."));
        co_await std::move(shown);
        co_return;
    }
    auto flashed = CompanionLink::Flash(ids);
    if (!co_await std::move(flashed)) {
        auto shown = prompts::ShowDialog(QStringLiteral("An unknown error occurred sending the command."));
        co_await std::move(shown);
    }
}
