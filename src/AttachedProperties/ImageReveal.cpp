#include "AttachedProperties/ImageReveal.h"

#include "core/session/ServiceHosts.h"

namespace attachedproperties {

using behaviors::AnimationRow;
using behaviors::VisualProperty;

ImageReveal::ImageReveal(Kind kind, QObject *image) : QObject(image), m_kind(kind), m_image(qobject_cast<QQuickItem *>(image)) {}

QList<AnimationRow> ImageReveal::RevealRows(Kind kind)
{
    switch (kind) {
    case Kind::Slide:
        return {{QString(), VisualProperty::OffsetY, 0, kRevealMs, 0}, {QString(), VisualProperty::Opacity, 1, kRevealMs, 0}};
    case Kind::FadeLowOpacity:
        return {{QString(), VisualProperty::Opacity, .4, kRevealMs, 0}};
    case Kind::Fade:
    case Kind::FadeLowQuality:
        break;
    }
    return {{QString(), VisualProperty::Opacity, 1, kRevealMs, 0}};
}

void ImageReveal::SetUrl(const QVariant &url)
{
    if (m_url == url && m_url.isNull() == url.isNull())
        return;
    m_url = url;
    emit UrlChanged();
    // After the work already queued, with the value of this change.
    QMetaObject::invokeMethod(this, [this, url] { Load(url); }, Qt::QueuedConnection);
}

void ImageReveal::Load(const QVariant &url)
{
    QQuickItem *image = m_image;
    if (!image || !image->inherits("QQuickImage"))
        return;
    const QString text = url.isNull() ? QString() : url.toString();
    if (url.isNull() || !url.isValid()) {
        image->setProperty("source", QUrl());
        return;
    }
    if (text.isEmpty()) {
        if (m_kind != Kind::Slide)
            image->setProperty("source", QUrl());
        return;
    }
    image->setOpacity(0);
    const QUrl source(text, QUrl::StrictMode);
    // Not an address the views load: the image stays transparent with its old picture.
    if (!ServiceHosts::IsPictureSource(source))
        return;
    image->setProperty("asynchronous", true);
    if (m_kind == Kind::FadeLowQuality)
        image->setProperty("sourceSize", QSize(0, kLowQualityHeight));
    connect(image, SIGNAL(statusChanged(QQuickImageBase::Status)), this, SLOT(Img_ImageOpened()), Qt::UniqueConnection);
    image->setProperty("source", source);
    // A picture already cached opens at once.
    if (image->property("status").toInt() == 1)
        Img_ImageOpened();
}

void ImageReveal::Img_ImageOpened()
{
    // Ready is 1 in the image's status enumeration. Once per load: a decode at another size
    // (a zoom) opens the same picture again and must not replay the reveal.
    if (m_image && m_image->property("status").toInt() == 1) {
        disconnect(m_image, SIGNAL(statusChanged(QQuickImageBase::Status)), this, SLOT(Img_ImageOpened()));
        PostListImageLoadedAnimation(m_image);
    }
}

void ImageReveal::PostListImageLoadedAnimation(QQuickItem *image)
{
    QQuickItem *animated = m_kind == Kind::Slide ? image->parentItem() : image;
    if (!animated)
        return;
    image->setOpacity(1);
    animated->setOpacity(0);
    if (m_kind == Kind::Slide)
        behaviors::SetOffset(animated, {behaviors::Offset(animated).x(), -200});
    behaviors::StartBatch(RevealRows(m_kind), [animated](const QString &) { return animated; }, this);
    emit Revealed();
}

} // namespace attachedproperties
