pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import QtQml
import Brindlecap.Platform

// Shows a file dialog for every open request of FilePicker; the choice goes back through it.
Instantiator {
    id: layer
    required property Window window
    model: FilePicker.openPickers
    delegate: FileDialog {
        id: picker
        required property int requestId
        required property string nameFilter
        required property url startFolder
        objectName: "filePicker"
        parentWindow: layer.window
        fileMode: FileDialog.OpenFile
        nameFilters: [nameFilter]
        currentFolder: startFolder
        onAccepted: FilePicker.Pick(picker.requestId, selectedFile)
        onRejected: FilePicker.Cancel(picker.requestId)
        Component.onCompleted: open()
    }
}
