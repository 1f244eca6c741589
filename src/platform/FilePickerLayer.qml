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
        required property var modelData
        objectName: "filePicker"
        parentWindow: layer.window
        fileMode: FileDialog.OpenFile
        nameFilters: [modelData.nameFilter]
        currentFolder: modelData.startFolder
        onAccepted: FilePicker.Pick(modelData.id, selectedFile)
        onRejected: FilePicker.Cancel(modelData.id)
        Component.onCompleted: open()
    }
}
