#pragma once
#include "core/models/ViewRecords.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>

// The full-screen picture: fitted to the panel, zoomed by double tap, and flicked upwards past
// 50 pixels to close the overlay.
class ImagePanel : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ImagePanelBase)
    Q_PROPERTY(QObject *DataContext READ DataContext WRITE SetDataContext NOTIFY DataContextChanged)
    Q_PROPERTY(double ImageMaxWidth READ ImageMaxWidth NOTIFY FitChanged)
    Q_PROPERTY(double ImageMaxHeight READ ImageMaxHeight NOTIFY FitChanged)
    // The picture's vertical offset while it is dragged or leaves.
    Q_PROPERTY(double ImageOffsetY READ ImageOffsetY NOTIFY ImageOffsetYChanged)
    Q_PROPERTY(bool IsSwipeComplete READ IsSwipeComplete NOTIFY IsSwipeCompleteChanged)
public:
    explicit ImagePanel(QQuickItem *parent = nullptr);

    QObject *DataContext() const { return m_context; }
    void SetDataContext(QObject *context);
    double ImageMaxWidth() const { return m_maxWidth; }
    double ImageMaxHeight() const { return m_maxHeight; }
    double ImageOffsetY() const { return m_offsetY; }
    bool IsSwipeComplete() const { return m_isSwipeComplete; }

    Q_INVOKABLE void Grid_SizeChanged(double width, double height);
    Q_INVOKABLE void img_ImageOpened();
    // `zoomFactor` is the scroll viewer's; `cumulativeY` the drag's vertical travel so far.
    Q_INVOKABLE void Image_ManipulationDelta(double zoomFactor, double cumulativeY);
    Q_INVOKABLE void Image_ManipulationCompleted();
    Q_INVOKABLE void MenuFlyoutItem_Click();

signals:
    void DataContextChanged();
    void FitChanged();
    void ImageOffsetYChanged();
    void IsSwipeCompleteChanged();
    // The markup animates the picture to `offset` over `ms`.
    void animateOffset(double offset, int ms);

private:
    QCoro::Task<> Release();
    void SetOffset(double y);
    void SetSwipeComplete(bool value);

    QPointer<QObject> m_context;
    double m_maxWidth = 0;
    double m_maxHeight = 0;
    double m_gridHeight = 0;
    double m_offsetY = 0;
    double m_originalYOffset = 0;
    bool m_isSwipeComplete = false;
};
