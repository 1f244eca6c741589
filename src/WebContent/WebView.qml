import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    readerBackground: root.Material.background
    readerText: root.Material.foreground
    readerLink: root.Material.accent
    readerFont: noArticleNote.font.family

    WebEngineProfile {
        id: privateProfile
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        // The cache is held in the app's own memory, for this view's pages alone; left to the
        // engine it may take tens of megabytes.
        httpCacheMaximumSize: 8 * 1024 * 1024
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

    // The reading layout, over the page, which stays loaded beneath it; made on first use.
    Loader {
        id: readerLoader
        objectName: "readerLoader"
        anchors.fill: parent
        active: false
        visible: root.ReadingView
        property string html: ""
        property url base
        // The component is made inside this file's context (a bound one cannot go through a
        // Loader in Qt 6.4): the linter cannot follow the outer names it uses.
        // qmllint disable unqualified
        sourceComponent: WebEngineView {
            id: reader
            objectName: "readerView"
            profile: privateProfile
            // Only the document made for it: no scripts, windows, plugins or local files.
            settings.javascriptEnabled: false
            settings.javascriptCanOpenWindows: false
            settings.localContentCanAccessFileUrls: false
            settings.localContentCanAccessRemoteUrls: false
            settings.pluginsEnabled: false
            property bool loadingDocument: false
            function show() {
                loadingDocument = true
                loadHtml(readerLoader.html, readerLoader.base)
            }
            Component.onCompleted: show()
            Connections {
                target: readerLoader
                function onHtmlChanged() { reader.show() }
            }
            onNavigationRequested: function(request) {
                if (!request.isMainFrame) {
                    request.reject()
                    return
                }
                // A link leaves the reading layout and opens on the page, through the page's rule.
                if (request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation) {
                    request.reject()
                    root.OnReaderLinkClicked(request.url)
                } else if (!loadingDocument) {
                    request.reject()
                }
            }
            onNewWindowRequested: function(request) { root.OnReaderLinkClicked(request.requestedUrl) }
            onLoadingChanged: function(info) {
                if (info.status !== WebEngineView.LoadStartedStatus)
                    loadingDocument = false
            }
        }
        // qmllint enable unqualified
    }

    // The page has no article: said over it for a moment, and the panel's item says so too.
    Label {
        id: noArticleNote
        objectName: "noArticleNote"
        property bool shownLongEnough: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 56
        visible: root.NoArticle && !shownLongEnough
        padding: 10
        text: qsTr("This page has no article to show in the reading view.")
        textFormat: Text.PlainText
        background: Rectangle { color: root.Material.background; radius: 4; border.color: root.Material.accent }
        onVisibleChanged: if (visible) noArticleTimer.restart()
        Timer {
            id: noArticleTimer
            interval: 4000
            onTriggered: noArticleNote.shownLongEnough = true
        }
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
        function onExtractRequested(script) {
            // World 1 is the app's own: the page's scripts neither see nor change the extractor,
            // and it runs whether or not they may.
            engine.runJavaScript(script, 1, function(answer) { root.OnArticleExtracted(answer) })
        }
        function onReadingDocumentReady(html, base) {
            // The address first: the document follows the text.
            readerLoader.base = base
            readerLoader.html = html
            readerLoader.active = true
        }
        function onReadingViewChanged() {
            if (!root.NoArticle)
                noArticleNote.shownLongEnough = false
        }
    }
}
