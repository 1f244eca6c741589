#pragma once
#include "Views/AccountPanels/AccountPanel.h"

// What changed in this version.
class UpdateNotesPanel : public AccountPanel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdateNotesPanelBase)
    Q_PROPERTY(QString Notes READ Notes CONSTANT)
public:
    using AccountPanel::AccountPanel;
    // In the service's markdown: one list item, as the notes of every version are.
    static QString Notes() { return QStringLiteral("- Links handed over by the browser extension open again.\r\n"); }
};
