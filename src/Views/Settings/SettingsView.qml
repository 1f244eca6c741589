pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import QtQuick.Layouts
import Brindlecap.Views.Settings
import Brindlecap.Platform

// The settings page. Every control writes its AppSettings member; a chooser whose value needs a
// restart asks only when the user picked another value.
SettingsViewBase {
    id: page
    objectName: "SettingsView"

    readonly property AppSettings settings: page.Settings

    component Heading: Label {
        textFormat: Text.PlainText
        font.pixelSize: Math.round(20 * TextSize.scale)
        font.bold: true
        topPadding: 16
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
    // A chooser over a list of texts bound to one setting; `chosen` runs after a changed value was stored.
    component TextChooser: ComboBox {
        id: chooser
        property string value
        signal picked(string text)
        signal chosen
        Layout.preferredWidth: Math.min(parent.width, Math.max(Math.round(280 * TextSize.scale), implicitWidth))
        currentIndex: chooser.model ? chooser.model.indexOf(chooser.value) : -1
        onActivated: index => {
            const text = chooser.model[index]
            if (text === chooser.value)
                return
            chooser.picked(text)
            chooser.chosen()
        }
    }
    // A field's label: wrapped in the column, whatever the text size.
    component FieldLabel: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
    component Swatch: Rectangle {
        width: 24
        height: 24
        radius: 4
        border.width: 1
        border.color: page.Material.dividerColor
    }
    // Its words wrap under each other in a narrow column or at large text, never cut short.
    component SettingSwitch: Switch {
        id: toggle
        Layout.fillWidth: true
        contentItem: Label {
            textFormat: Text.PlainText
            leftPadding: toggle.indicator && !toggle.mirrored ? toggle.indicator.width + toggle.spacing : 0
            rightPadding: toggle.indicator && toggle.mirrored ? toggle.indicator.width + toggle.spacing : 0
            text: toggle.text
            font: toggle.font
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            color: toggle.enabled ? toggle.Material.foreground : toggle.Material.hintTextColor
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        // A readable column, centred in a wide window.
        ColumnLayout {
            id: column
            objectName: "readableColumn"
            width: Math.min(scroller.availableWidth - 48, 760)
            x: (scroller.availableWidth - width) / 2
            spacing: 6

            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Label {
                    objectName: "tbHeader"
                    textFormat: Text.PlainText
                    text: "Settings"
                    font.pixelSize: Math.round(28 * TextSize.scale)
                }
            }

            Heading { text: "Appearance" }
            FieldLabel { id: cbThemeLabel; text: "Theme" }
            TextChooser {
                objectName: "cbTheme"
                Accessible.name: cbThemeLabel.text
                model: page.settings ? page.settings.ThemeOptions : []
                value: page.settings ? page.settings.SelectedTheme : ""
                onPicked: text => page.settings.SelectedTheme = text
            }
            FieldLabel { id: accentColorComboBoxLabel; text: "Accent colour (takes a restart)" }
            ComboBox {
                id: accentColorComboBox
                objectName: "AccentColorComboBox"
                Accessible.name: accentColorComboBoxLabel.text
                Layout.preferredWidth: Math.min(parent.width, Math.max(Math.round(280 * TextSize.scale), implicitWidth))
                model: page.settings ? page.settings.ColorChoices : []
                textRole: "Name"
                currentIndex: page.colorIndex()
                readonly property color currentColor: currentIndex >= 0 && page.settings
                                                      ? page.settings.ColorChoices[currentIndex].Color : "transparent"
                // Each colour as a swatch beside its name, the chosen one in the box as well.
                contentItem: Row {
                    leftPadding: 12
                    spacing: 10
                    Swatch {
                        anchors.verticalCenter: parent.verticalCenter
                        color: accentColorComboBox.currentColor
                    }
                    Label {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: accentColorComboBox.displayText
                    }
                }
                delegate: ItemDelegate {
                    id: colorEntry
                    required property var modelData
                    required property int index
                    objectName: "swatch_" + colorEntry.modelData.Name
                    width: ListView.view ? ListView.view.width : implicitWidth
                    highlighted: accentColorComboBox.highlightedIndex === colorEntry.index
                    Accessible.name: colorEntry.modelData.Name
                    contentItem: Row {
                        spacing: 10
                        Swatch {
                            anchors.verticalCenter: parent.verticalCenter
                            color: colorEntry.modelData.Color
                        }
                        Label {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: colorEntry.modelData.Name
                        }
                    }
                }
                onActivated: index => {
                    if (index === page.colorIndex())
                        return
                    page.settings.SelectedColor = page.settings.ColorChoices[index]
                    page.AccentColorChosen()
                }
            }
            FieldLabel { id: cbHeaderPositionLabel; text: "Header position" }
            TextChooser {
                objectName: "cbHeaderPosition"
                Accessible.name: cbHeaderPositionLabel.text
                model: page.settings ? page.settings.MenuPositionOptions : []
                value: page.settings ? page.settings.SelectedPositionPortrait : ""
                onPicked: text => page.settings.SelectedPositionPortrait = text
                onChosen: page.HeaderPositionChosen()
            }
            SettingSwitch {
                objectName: "toggleTransitions"
                text: "Page transition animations"
                checked: page.settings ? page.settings.UsePageTransitionAnimations : false
                onToggled: page.settings.UsePageTransitionAnimations = checked
            }
            SettingSwitch {
                objectName: "toggleLargePreview"
                text: "Large post previews"
                checked: page.settings ? page.settings.ShowLargePostPreview : false
                onToggled: page.settings.ShowLargePostPreview = checked
            }
            SettingSwitch {
                objectName: "toggleBlurredHeader"
                text: "Blurred header picture"
                checked: page.settings ? page.settings.UseBlurredHeader : false
                onToggled: page.settings.UseBlurredHeader = checked
            }
            SettingSwitch {
                objectName: "toggleTrimTitle"
                text: "Shorten long post titles"
                checked: page.settings ? page.settings.TrimPostTitle : false
                onToggled: page.settings.TrimPostTitle = checked
            }
            SettingSwitch {
                objectName: "toggleClock"
                text: "Show the clock in the status bar"
                visible: page.HasStatusBar
                checked: page.settings ? page.settings.ShowClock : false
                onToggled: {
                    page.settings.ShowClock = checked
                    page.ClockToggled(checked)
                }
            }

            Heading { text: "Posts and comments" }
            FieldLabel { id: cbCommentViewLabel; text: "Comment viewing mode (takes a restart)" }
            TextChooser {
                objectName: "cbCommentView"
                Accessible.name: cbCommentViewLabel.text
                model: page.settings ? page.settings.CommentViewingOptions : []
                value: page.settings ? page.settings.CommentViewingMode : ""
                onPicked: text => page.settings.CommentViewingMode = text
                onChosen: page.CommentViewChosen()
            }
            FieldLabel { id: cbSubSortLabel; text: "Default post sort" }
            TextChooser {
                objectName: "cbSubSort"
                Accessible.name: cbSubSortLabel.text
                model: page.settings ? page.settings.SubSortOptions : []
                value: page.settings ? page.settings.SelectedSubSort : ""
                onPicked: text => page.settings.SelectedSubSort = text
            }
            FieldLabel { id: cbCommentSortLabel; text: "Default comment sort" }
            TextChooser {
                objectName: "cbCommentSort"
                Accessible.name: cbCommentSortLabel.text
                model: page.settings ? page.settings.CommentSortOptions : []
                value: page.settings ? page.settings.SelectedCommentSort : ""
                onPicked: text => page.settings.SelectedCommentSort = text
            }
            SettingSwitch {
                objectName: "toggleFilterNsfw"
                text: "Hide NSFW posts"
                checked: page.settings ? page.settings.FilterNSFW : false
                onToggled: page.settings.FilterNSFW = checked
            }
            SettingSwitch {
                objectName: "toggleSwipeComments"
                text: "Swipe to vote on comments"
                checked: page.settings ? page.settings.AllowSwipeToVoteComments : false
                onToggled: page.settings.AllowSwipeToVoteComments = checked
            }
            SettingSwitch {
                objectName: "toggleJavaScript"
                text: "JavaScript in web pages"
                checked: page.settings ? page.settings.IsJavaScriptEnabled : false
                onToggled: page.settings.IsJavaScriptEnabled = checked
            }
            Label {
                objectName: "tbJSWarning"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                opacity: 0.7
                text: "Scripts let pages work as their authors meant, and let them track you and slow the app down."
            }
            ActionButton {
                objectName: "btnResetHistory"
                glyph: "history"
                text: "Reset browsing history"
                onClicked: page.ResetHistory()
            }

            Heading { text: "Notifications and tile" }
            SettingSwitch {
                objectName: "toggleNotifications"
                text: "Notify me of new messages"
                checked: page.settings ? page.settings.ShowNotifications : false
                onToggled: {
                    page.settings.ShowNotifications = checked
                    page.NotificationsToggled(checked)
                }
            }
            Label {
                objectName: "tbGlimraState"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: !page.GlimraChecked ? "Light notifications: looking for the light companion app…"
                      : page.GlimraInstalled ? "Light notifications: the light companion app was found."
                      : "Light notifications: the light companion app was not found."
                      + (page.StoreLinkAvailable ? "" : " Install it and come back to this page to set it up.")
            }
            // Buttons side by side while they fit, under each other in a narrow window or at large text.
            Flow {
                Layout.fillWidth: true
                spacing: 6
                ActionButton {
                    objectName: "SetupGlimraButton"
                    glyph: "lightbulb"
                    text: "Set up light notifications"
                    visible: page.GlimraInstalled
                    onClicked: page.SetupGlimra()
                }
                ActionButton {
                    objectName: "InstallGlimraButton"
                    glyph: "download"
                    text: "Get the light companion app"
                    visible: !page.GlimraInstalled && page.StoreLinkAvailable
                    onClicked: page.InstallGlimra()
                }
            }
            SettingSwitch {
                objectName: "toggleLiveTile"
                text: "Tile in the tray"
                checked: page.settings ? page.settings.ShowLiveTile : false
                onToggled: {
                    page.settings.ShowLiveTile = checked
                    page.LiveTileToggled(checked)
                }
            }
            FieldLabel { id: txtLiveTileSubRedditLabel; text: "Tile subreddit" }
            TextField {
                objectName: "txtLiveTileSubReddit"
                Accessible.name: txtLiveTileSubRedditLabel.text
                Layout.preferredWidth: Math.min(parent.width, Math.round(280 * TextSize.scale))
                text: page.settings ? page.settings.LiveTileSubReddit : ""
                onEditingFinished: page.settings.LiveTileSubReddit = text
            }
            SettingSwitch {
                objectName: "IncludeStickyPostsToggle"
                text: "Include sticky posts on the tile"
                checked: page.settings ? page.settings.IncludeStickyPostsInLiveTile : false
                onToggled: page.settings.IncludeStickyPostsInLiveTile = checked
            }
            SettingSwitch {
                objectName: "ShowKarmaLiveTile"
                text: "Show karma on the tile"
                checked: page.settings ? page.settings.ShowKarmaInLiveTile : false
                onToggled: page.settings.ShowKarmaInLiveTile = checked
            }

            Heading { text: "Desktop pictures" }
            SettingSwitch {
                id: toggleWallpaperUpdate
                objectName: "toggleWallpaperUpdate"
                text: "Desktop background from a subreddit"
                checked: page.settings ? page.settings.AllowWallpaperUpdate : false
                onToggled: page.settings.AllowWallpaperUpdate = checked
            }
            TextChooser {
                objectName: "WallpaperSubRedditList"
                Accessible.name: "Subreddit for the desktop background"
                model: page.SubRedditNames
                value: page.settings ? page.settings.WallpaperSubReddit : ""
                onPicked: text => {
                    page.settings.WallpaperSubReddit = text
                    page.WallpaperChosen(text)
                }
            }
            SettingSwitch {
                objectName: "toggleLockscreenUpdate"
                text: "Lock screen from a subreddit"
                checked: page.settings ? page.settings.AllowLockscreenUpdate : false
                onToggled: page.settings.AllowLockscreenUpdate = checked
            }
            TextChooser {
                objectName: "LockscreenSubRedditList"
                Accessible.name: "Subreddit for the lock screen"
                model: page.SubRedditNames
                value: page.settings ? page.settings.LockscreenSubReddit : ""
                onPicked: text => {
                    page.settings.LockscreenSubReddit = text
                    page.LockscreenChosen(text)
                }
            }

            Heading { text: "Account" }
            FieldLabel { id: txtClientIdLabel; text: "Client id of your installed app" }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: clientIdField
                    objectName: "txtClientId"
                    Accessible.name: txtClientIdLabel.text
                    Layout.preferredWidth: Math.min(column.width, Math.round(280 * TextSize.scale))
                    text: page.ClientId
                    readOnly: page.SignedIn
                    onEditingFinished: clientIdError.text = page.SetClientId(text)
                }
            }
            Label {
                id: clientIdError
                objectName: "tbClientIdError"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: ThemeRoles.role("warning", page.Material.theme)
                visible: text.length > 0
            }
            Label {
                objectName: "tbClientIdLocked"
                textFormat: Text.PlainText
                visible: page.SignedIn
                opacity: 0.7
                text: "Sign out to change the client id."
            }
            FieldLabel { id: txtRedirectUriLabel; text: "Redirect address to register with it" }
            TextField {
                objectName: "txtRedirectUri"
                Accessible.name: txtRedirectUriLabel.text
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                text: page.RedirectUri
            }

            Heading { text: "About" }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                ActionButton {
                    objectName: "btnShowChangelog"
                    glyph: "new-box"
                    flat: true
                    text: "What's new"
                    onClicked: page.ShowChangelog()
                }
                ActionButton {
                    objectName: "btnContactDev"
                    glyph: "message-alert"
                    flat: true
                    text: "Send feedback"
                    onClicked: page.ContactDev()
                }
            }
            Label {
                objectName: "tbVersion"
                textFormat: Text.PlainText
                text: page.VersionText
                opacity: 0.7
                bottomPadding: 24
            }
        }
    }

    function colorIndex(): int {
        if (!page.settings || !page.settings.SelectedColor)
            return -1
        const name = page.settings.SelectedColor.Name
        const choices = page.settings.ColorChoices
        for (let i = 0; i < choices.length; ++i)
            if (choices[i].Name === name)
                return i
        return -1
    }
}
