import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// The vote arrows with whatever the view shows between them (its score), then the save box.
// The boxes keep their names and their toggled-then-clicked order, so the view's handlers read
// the written-back state as before.
Row {
    id: votes
    property string subject
    property bool showSave: true
    default property alias middle: middleRow.data
    readonly property alias up: upBox
    readonly property alias down: downBox
    // The save box, where the view offers saving (null where it does not).
    readonly property VoteBox save: saveBox.item as VoteBox
    // The save box's name, for the views' tests.
    property string saveName
    // The score's colour: the vote's colour while one is cast.
    readonly property color scoreColor: upBox.checked ? upBox.activeColor
                                        : downBox.checked ? downBox.activeColor : votes.Material.foreground
    property bool upChecked: false
    property bool downChecked: false
    property bool saveChecked: false
    signal upToggled(bool checked)
    signal upClicked()
    signal downToggled(bool checked)
    signal downClicked()
    signal saveToggled(bool checked)
    signal saveClicked()
    spacing: 2

    VoteBox {
        id: upBox
        glyph: "arrow-up-bold"
        colorRole: "upvote"
        label: qsTr("Upvote")
        subject: votes.subject
        checked: votes.upChecked
        onToggled: votes.upToggled(checked)
        onClicked: votes.upClicked()
    }
    Row {
        id: middleRow
        anchors.verticalCenter: parent.verticalCenter
    }
    VoteBox {
        id: downBox
        glyph: "arrow-down-bold"
        colorRole: "downvote"
        label: qsTr("Downvote")
        subject: votes.subject
        checked: votes.downChecked
        onToggled: votes.downToggled(checked)
        onClicked: votes.downClicked()
    }
    // Made only where the view offers saving: the compact card and the comment rows do not.
    Loader {
        id: saveBox
        active: votes.showSave
        visible: active
        // The component is made in the loader's context (a bound one cannot go through a Loader
        // in Qt 6.4): the linter cannot follow the outer names it uses.
        // qmllint disable unqualified
        sourceComponent: VoteBox {
            objectName: votes.saveName
            glyph: "bookmark-outline"
            checkedGlyph: "bookmark"
            colorRole: "saved"
            label: checked ? qsTr("Unsave") : qsTr("Save")
            subject: votes.subject
            checked: votes.saveChecked
            onToggled: votes.saveToggled(checked)
            onClicked: votes.saveClicked()
        }
        // qmllint enable unqualified
    }
}
