#pragma once
// Pictures by URL that are revealed once they have opened instead of popping in. Set on an Image:
//     Image { AutoFadeImage.url: post.previewUrl }
// AutoFadeImage fades the image in, AutoFadeImageLowQuality does the same with a picture decoded
// 140 px high, AutoFadeImageLowOpacity fades it to 40 %, AutoSlideImage slides the image's parent
// down 200 px into place while fading it in (and keeps the old picture for an empty URL).
// Pictures decode off the UI thread. Each change is handled after the work already queued, in
// order, so the last URL wins.
#include "AttachedProperties/Attached.h"
#include "Behaviors/AnimationRows.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQmlEngine>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace attachedproperties {

class ImageReveal : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant url READ Url WRITE SetUrl NOTIFY UrlChanged)
public:
    enum class Kind { Fade, FadeLowQuality, FadeLowOpacity, Slide };
    static constexpr int kRevealMs = 400;
    static constexpr int kLowQualityHeight = 140;

    ImageReveal(Kind kind, QObject *image);
    QVariant Url() const { return m_url; }
    // A null value clears the picture; so does "" except for the slide.
    void SetUrl(const QVariant &url);
    // The reveal, as rows on the animated item (the image, or its parent for the slide).
    static QList<behaviors::AnimationRow> RevealRows(Kind kind);

signals:
    void UrlChanged();
    // A picture opened and its reveal started.
    void Revealed();

protected:
    template <typename T>
    static QVariant GetUrlOf(QObject *element)
    {
        T *attached = AttachedOf<T>(element, false);
        return attached ? attached->Url() : QVariant(QString());
    }
    template <typename T>
    static void SetUrlOf(QObject *element, const QVariant &url)
    {
        if (T *attached = AttachedOf<T>(element, true))
            attached->SetUrl(url);
    }

private Q_SLOTS:
    void Img_ImageOpened();

private:
    void Load(const QVariant &url);
    void PostListImageLoadedAnimation(QQuickItem *image);

    Kind m_kind;
    QPointer<QQuickItem> m_image;
    QVariant m_url = QString();
};

class AutoFadeImage : public attachedproperties::ImageReveal
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(attachedproperties::AutoFadeImage)
public:
    explicit AutoFadeImage(QObject *image) : ImageReveal(Kind::Fade, image) {}
    static AutoFadeImage *qmlAttachedProperties(QObject *object) { return new AutoFadeImage(object); }
    static QVariant GetUrl(QObject *element) { return GetUrlOf<AutoFadeImage>(element); }
    static void SetUrl(QObject *element, const QVariant &url) { SetUrlOf<AutoFadeImage>(element, url); }
    using ImageReveal::SetUrl;
};

class AutoFadeImageLowQuality : public attachedproperties::ImageReveal
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(attachedproperties::AutoFadeImageLowQuality)
public:
    explicit AutoFadeImageLowQuality(QObject *image) : ImageReveal(Kind::FadeLowQuality, image) {}
    static AutoFadeImageLowQuality *qmlAttachedProperties(QObject *object) { return new AutoFadeImageLowQuality(object); }
    static QVariant GetUrl(QObject *element) { return GetUrlOf<AutoFadeImageLowQuality>(element); }
    static void SetUrl(QObject *element, const QVariant &url) { SetUrlOf<AutoFadeImageLowQuality>(element, url); }
    using ImageReveal::SetUrl;
};

class AutoFadeImageLowOpacity : public attachedproperties::ImageReveal
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(attachedproperties::AutoFadeImageLowOpacity)
public:
    explicit AutoFadeImageLowOpacity(QObject *image) : ImageReveal(Kind::FadeLowOpacity, image) {}
    static AutoFadeImageLowOpacity *qmlAttachedProperties(QObject *object) { return new AutoFadeImageLowOpacity(object); }
    static QVariant GetUrl(QObject *element) { return GetUrlOf<AutoFadeImageLowOpacity>(element); }
    static void SetUrl(QObject *element, const QVariant &url) { SetUrlOf<AutoFadeImageLowOpacity>(element, url); }
    using ImageReveal::SetUrl;
};

class AutoSlideImage : public attachedproperties::ImageReveal
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(attachedproperties::AutoSlideImage)
public:
    explicit AutoSlideImage(QObject *image) : ImageReveal(Kind::Slide, image) {}
    static AutoSlideImage *qmlAttachedProperties(QObject *object) { return new AutoSlideImage(object); }
    static QVariant GetUrl(QObject *element) { return GetUrlOf<AutoSlideImage>(element); }
    static void SetUrl(QObject *element, const QVariant &url) { SetUrlOf<AutoSlideImage>(element, url); }
    using ImageReveal::SetUrl;
};

} // namespace attachedproperties
