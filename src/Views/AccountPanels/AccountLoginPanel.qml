pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import QtWebEngine
import Brindlecap.Views.AccountPanels
import Brindlecap.Platform

// Signing in on the service's own authorisation page, in a web view of its own: an off-the-record
// profile, so no cookie crosses from or to the other web views, gone with the panel.
AccountLoginPanelBase {
    id: panel
    objectName: "AccountLoginPanel"

    Pane {
        id: gridSubmitPost
        objectName: "gridSubmitPost"
        anchors.fill: parent
        // The theme's own background, so its text colours stay readable.
        padding: 0

        WebEngineView {
            id: webView
            objectName: "webView"
            anchors.fill: parent
            visible: panel.WebViewVisible
            url: panel.WebViewUrl
            settings.javascriptEnabled: true
            settings.pluginsEnabled: false
            profile: WebEngineProfile {
                offTheRecord: true
                httpCacheType: WebEngineProfile.MemoryHttpCache
                persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
            }
            onNavigationRequested: request => {
                if (!panel.NavigationRequested(request.url))
                    request.reject()
            }
            onLoadingChanged: loadingInfo => {
                if (loadingInfo.status !== WebEngineView.LoadStartedStatus)
                    panel.NavigationCompleted()
            }
        }

        Column {
            id: panelLoginPrompt
            objectName: "panelLoginPrompt"
            anchors.centerIn: parent
            visible: panel.PromptVisible
            spacing: 16

            BusyIndicator {
                objectName: "progressRing"
                anchors.horizontalCenter: parent.horizontalCenter
                running: panel.Busy
                visible: running
            }
            Label {
                objectName: "tbMessage"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                // Wrapped inside a narrow window rather than cut at its edges.
                width: Math.min(implicitWidth, panelLoginPrompt.parent.width - 32)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: panel.Message
                font.pixelSize: Math.round(22 * TextSize.scale)
            }
            ActionButton {
                objectName: "btnLogin"
                glyph: "login"
                anchors.horizontalCenter: parent.horizontalCenter
                text: panel.ButtonText // own text
                visible: panel.ButtonVisible
                enabled: panel.ButtonEnabled
                highlighted: true
                onClicked: panel.LoginClicked()
            }
        }
    }
}
