#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The small rules of the shared components, for C++ and QML (AppDesignTokens.borderRadiusFor).
class AppDesignTokens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int audioVolumeCycleMs READ audioVolumeCycleMs CONSTANT)

public:
    static constexpr int kAudioVolumeFrameCount = 3;
    static constexpr int kAudioVolumeCycleMs = 720;

    static AppDesignTokens* create(QQmlEngine*, QJSEngine*);

    int audioVolumeCycleMs() const { return kAudioVolumeCycleMs; }

    // A requested radius snapped to the token set; 0 means no rounding.
    Q_INVOKABLE static double borderRadiusFor(double radius);
    // The side padding of top toolbars: the page padding of the window's width.
    Q_INVOKABLE static double topToolbarHorizontalPadding(double windowWidth);
    // The frame of the playing-audio glyph at an animation value 0..1.
    Q_INVOKABLE static int audioVolumeFrame(double value);
    // The text that draws that frame's Lucide volume glyph.
    Q_INVOKABLE static QString audioVolumeGlyph(int frame);

private:
    AppDesignTokens() = default;
};

}  // namespace corvanta
