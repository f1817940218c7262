#pragma once

#include <QColor>
#include <QPointer>
#include <QSize>

#include <functional>

class QPainter;
class QWindow;

namespace corvanta::host {

// The product's logo on white, covering the client area between the first show of the main
// window and the engine's first frame: "Corv" and "Anta" in two brand colours, two dots and a
// pill, and the Chinese name below. Clicks pass through it to the view beneath. The texts are
// drawn from outlines traced from their fonts (splash_outlines.h): the first paint needs nothing
// of the system's font configuration, whose set-up is the slowest part of a first text.
class NativeSplashOverlay {
public:
    static constexpr QColor kBackground{0xFF, 0xFF, 0xFF};
    static constexpr QColor kBlue{0x0B, 0x7C, 0xF2};
    static constexpr QColor kGreen{0x10, 0xB9, 0x81};
    static constexpr QColor kOrange{0xFF, 0x8A, 0x00};
    static constexpr QColor kInk{0x17, 0x20, 0x33};

    struct TextExtent {
        int width = 0;
        int height = 0;
    };

    struct FontSizes {
        int title;
        int subtitle;
    };

    // Where everything goes, in device pixels of a client area of W × H.
    struct Layout {
        int titleX;
        int titleY;
        int titleHeight;
        int antaX;
        int decorationLeft;
        int decorationTop;
        int subtitleX;
        int subtitleY;
    };

    NativeSplashOverlay() = default;
    ~NativeSplashOverlay();

    NativeSplashOverlay(const NativeSplashOverlay&) = delete;
    NativeSplashOverlay& operator=(const NativeSplashOverlay&) = delete;

    bool Create(QWindow* parent, int width, int height);
    void Resize(int width, int height);
    void Destroy();

    QWindow* window() const;
    // Called once, when the splash has painted for the first time.
    void setFirstPaintCallback(std::function<void()> callback);

    static FontSizes FontSizesFor(int width);
    static Layout LayoutFor(int width, int height, TextExtent corv, TextExtent anta,
                            TextExtent chineseName);
    // The layout with the texts' own extents at the sizes for this width.
    static Layout LayoutForClient(int width, int height);
    // Paints the whole client area of the given device-pixel size.
    static void Paint(QPainter& painter, QSize deviceSize);

private:
    class SplashWindow;
    QPointer<SplashWindow> m_window;
};

}  // namespace corvanta::host
