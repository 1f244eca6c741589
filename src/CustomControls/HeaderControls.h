#pragma once
// The header band of the main page in two variants: AppHeaderControlCompact (placed as the page's
// header) and AppHeaderControl (the full band). The header mode moves their parts: Default shows
// the band, Small, SmallWithButtons and Hidden hide it.
#include "Behaviors/AnimationRows.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/viewmodel/MainPageViewModel.h"

namespace customcontrols {

using behaviors::AnimationRow;
using behaviors::VisualProperty;

// The Y of the part's offset; none when it has no offset.
std::optional<qreal> OffsetY(QQuickItem *part);
void SetOffsetY(QQuickItem *part, qreal y);

class HeaderControlBase : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    // No mode at first, so the first mode set always runs.
    Q_PROPERTY(int headerMode READ HeaderModeValue WRITE SetHeaderMode NOTIFY HeaderModeChanged)
    Q_PROPERTY(MainPageViewModel *dataContext READ ViewModel WRITE SetDataContext NOTIFY DataContextChanged)
    // The animated parts, found by their objectName.
    Q_PROPERTY(QVariantList parts MEMBER m_parts)
public:
    explicit HeaderControlBase(QQuickItem *parent = nullptr);

    std::optional<int> HeaderMode() const { return m_mode; }
    int HeaderModeValue() const { return m_mode.value_or(-1); }
    void SetHeaderMode(int mode);
    
    void SetDataContext(MainPageViewModel *context);
    MainPageViewModel *ViewModel() const;

    QQuickItem *Part(const QString &name) const;
    virtual QList<AnimationRow> HideRows() const = 0;
    virtual QList<AnimationRow> ShowRows() const = 0;
    // The part the size handler shows in Default and Small and collapses otherwise.
    virtual QString SizePart() const = 0;
    Q_INVOKABLE void UserControl_SizeChanged();

signals:
    void HeaderModeChanged();
    void DataContextChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // A mode set while the markup still builds runs once its parts are there.
    void componentComplete() override;
    virtual void ShowDefaultHeader();
    virtual void HideHeader();
    virtual void InitializeProperties() {}
    void Run(const QList<AnimationRow> &rows);

private:
    void OnHeaderModeChanged();
    std::optional<int> m_mode;
    QPointer<MainPageViewModel> m_dataContext;
    // The last change's animations; a new change stops them, so the later change wins.
    QList<QPointer<QAbstractAnimation>> m_running;
    QVariantList m_parts;
};

class AppHeaderControl : public customcontrols::HeaderControlBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppHeaderControlBase)
public:
    using HeaderControlBase::HeaderControlBase;
    static QList<AnimationRow> HideTable();
    static QList<AnimationRow> ShowTable();
    QList<AnimationRow> HideRows() const override { return HideTable(); }
    QList<AnimationRow> ShowRows() const override { return ShowTable(); }
    QString SizePart() const override { return QStringLiteral("gridtbHeader"); }

protected:
    void ShowDefaultHeader() override;
};

class AppHeaderControlCompact : public customcontrols::HeaderControlBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppHeaderControlCompactBase)
public:
    explicit AppHeaderControlCompact(QQuickItem *parent = nullptr);
    static QList<AnimationRow> HideTable();
    // The rows back to the captured offsets (none captured: 0).
    static QList<AnimationRow> ShowTable(std::optional<qreal> headerTextPanel, std::optional<qreal> icon);
    QList<AnimationRow> HideRows() const override { return HideTable(); }
    QList<AnimationRow> ShowRows() const override { return ShowTable(m_originalHeaderTextPanelOffset, m_originalIconOffset); }
    QString SizePart() const override { return QStringLiteral("btnSideBar"); }

    std::optional<qreal> OriginalIconOffset() const { return m_originalIconOffset; }
    std::optional<qreal> OriginalHeaderTextPanelOffset() const { return m_originalHeaderTextPanelOffset; }
    QCoro::Task<> SettingsView_HideHeader();

protected:
    void ShowDefaultHeader() override;
    void InitializeProperties() override;

private:
    // Captured once each: an offset of 0 is a real value.
    std::optional<qreal> m_originalIconOffset;
    std::optional<qreal> m_originalMenuOffset;
    std::optional<qreal> m_originalSidebarOffset;
    std::optional<qreal> m_originalHeaderTextPanelOffset;
    bool m_visualsTaken = false;
};

} // namespace customcontrols
