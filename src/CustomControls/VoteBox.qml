import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// A vote or save box drawn as its glyph: neutral when clear, in its role's colour when ticked.
// Its words (the action and what it acts on) are its tooltip and accessible name.
CheckBox {
    id: box
    property string glyph
    property string checkedGlyph: glyph
    // The colour role of the ticked state ("upvote", "downvote", "saved").
    property string colorRole
    property string label
    // What the box acts on: the post's title or the comment's author.
    property string subject
    readonly property color activeColor: ThemeRoles.role(box.colorRole, box.Material.theme)

    implicitWidth: 36
    implicitHeight: 36
    padding: 0
    spacing: 0
    indicator: null
    contentItem: Icon {
        name: box.checked ? box.checkedGlyph : box.glyph
        size: 20
        color: box.checked ? box.activeColor : ThemeRoles.role("secondary", box.Material.theme)
    }

    ToolTip.text: box.label // own text
    ToolTip.visible: box.hovered && box.label !== ""
    ToolTip.delay: 600
    Accessible.role: Accessible.CheckBox
    Accessible.name: box.subject !== "" ? box.label + ": " + box.subject : box.label
}
