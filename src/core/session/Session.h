#pragma once
#include <QString>
#include <optional>

// The account state and the service base of this process, read and written on the UI thread.
// App names them too (App::AccessToken, ...); both are the same objects.
struct Session {
    // None means absent (AccountName none: signed out).
    static inline std::optional<QString> AccessToken;
    static inline std::optional<QString> RefreshToken;
    static inline std::optional<QString> AccountName;
    // The refresh token the service refused and the user was asked about: asked once, not
    // again for every request that failed with it.
    static inline std::optional<QString> RefusedRefreshToken;
    // Scheme and host of the service base, no trailing slash.
    static inline QString BaseUrl;
    // True from the start of the secret store's read until its tokens are applied: a signed-in
    // request waits (see SessionEvents::WaitForTokensAsync), for "not read yet" is not "no tokens".
    static inline bool TokensPending = false;
    // How a comment tree is shown; mirrors the setting of that name.
    static inline QString CommentViewingMode = QStringLiteral("Tap to view");

    // The account gone: its three roaming keys (the tokens through the secret store) and the
    // three values above.
    static void Forget();
};
