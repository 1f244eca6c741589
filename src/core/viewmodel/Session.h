#pragma once
// The few process-wide values the view model reads, in one place (MainPageState.cpp).
#include <QString>
#include <optional>

class Navigation;

namespace vmsession {
std::optional<QString> AccountName();
// Signed in: an account name that is neither none nor empty.
bool SignedIn();
Navigation *NavService();
bool ShowUpdateNotes();
// The page type the navigation frame shows, or empty text.
QString CurrentPageType();
void ReportUnhandled(const QString &what);
} // namespace vmsession
