#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvanta {

// The look of the frame around an answer: read-only wins over emphasised (focused), and the
// shadow is drawn in the light theme only.
class DictationInputShellLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool readOnly MEMBER m_readOnly NOTIFY lookChanged)
    Q_PROPERTY(bool emphasised MEMBER m_emphasised NOTIFY lookChanged)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY lookChanged)
    Q_PROPERTY(Fill fill READ fill NOTIFY lookChanged)
    Q_PROPERTY(qreal fillOpacity READ fillOpacity NOTIFY lookChanged)
    Q_PROPERTY(bool themeBorder READ themeBorder NOTIFY lookChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth NOTIFY lookChanged)
    Q_PROPERTY(bool shadowVisible READ shadowVisible NOTIFY lookChanged)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity NOTIFY lookChanged)
    Q_PROPERTY(qreal shadowBlur READ shadowBlur NOTIFY lookChanged)

public:
    enum class Fill { MutedSurface, White, Surface };
    Q_ENUM(Fill)

    using QObject::QObject;

    Fill fill() const;
    qreal fillOpacity() const;
    // The theme's border colour rather than the frame's own.
    bool themeBorder() const { return m_readOnly; }
    qreal borderWidth() const { return !m_readOnly && m_emphasised ? 1.5 : 1; }
    bool shadowVisible() const { return !m_readOnly && !m_dark; }
    qreal shadowOpacity() const;
    qreal shadowBlur() const;

signals:
    void lookChanged();

private:
    bool m_readOnly = false;
    bool m_emphasised = false;
    bool m_dark = false;
};

}  // namespace corvanta
