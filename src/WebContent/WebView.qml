import QtQuick
import QtWebEngine
import Brindlecap.WebContent

// A page in an engine view of its own: off the record (nothing kept on disk), no local files,
// scripts as the view says; every navigation passes the base's rule first.
WebViewBase {
    id: root
    implicitWidth: 640
    implicitHeight: 480
    // A page asked for while the markup was still being built.
    Component.onCompleted: if (root.HasRequestedUrl) engine.url = root.RequestedUrl

    WebEngineProfile {
        id: privateProfile
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
    }

    WebEngineView {
        id: engine
        objectName: "engineView"
        anchors.fill: parent
        profile: privateProfile
        settings.javascriptEnabled: root.IsJavaScriptEnabled
        settings.javascriptCanOpenWindows: false
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.pluginsEnabled: false

        onNavigationRequested: function(request) {
            if (!root.OnNavigationRequested(request.url, request.isMainFrame))
                request.reject()
        }
        onNewWindowRequested: function(request) {
            // No second window: an allowed address opens here, through the same rule.
            root.Navigate(request.requestedUrl)
        }
        onLoadingChanged: function(info) {
            // The history takes the finished load a moment later.
            historyTimer.restart()
            root.CurrentUrl = engine.url
            if (info.status === WebEngineView.LoadSucceededStatus)
                root.OnLoadFinished(true)
            else if (info.status === WebEngineView.LoadFailedStatus)
                root.OnLoadFinished(false)
        }
        onUrlChanged: historyTimer.restart()
    }

    Timer {
        id: historyTimer
        interval: 0
        onTriggered: {
            root.CanGoBack = engine.canGoBack
            root.CanGoForward = engine.canGoForward
        }
    }

    Connections {
        target: root
        function onNavigateRequested(url) { engine.url = url }
        function onGoBackRequested() { engine.goBack() }
        function onGoForwardRequested() { engine.goForward() }
        function onReloadRequested() { engine.reload() }
    }
}
