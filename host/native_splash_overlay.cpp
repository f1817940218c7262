/*
 * Shows the splash as a child window of the main window and draws it from stored outlines. Create
 * makes the native window, and Resize places, shows and raises it. From then on expose and update
 * events lead to a paint, which measures the texts, works out the layout and fills the shapes.
 * Layout and painting count device pixels, while the window's geometry is in Qt's logical units.
 * The guarded pointer turns null when the parent deletes the window first.
 */
#include "native_splash_overlay.h"

#include <QBackingStore>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "splash_outlines.h"

namespace corvanta::host {

namespace {

// The width is the sum of what Paint draws: two dots of 18 and a pill of 36, with gaps of 10
// between them (18 + 10 + 18 + 10 + 36 = 92). A change to either must be made in both, or the row
// is off centre.
constexpr int kDecorationWidth = 92;
constexpr int kDecorationHeight = 18;
constexpr int kDecorationGap = 20;
// Measured from the title's bottom, not from the decoration: 68 - 20 - 18 leaves 30 pixels below
// the dots.
constexpr int kSubtitleGap = 68;

// The texts were traced at the reference size; a paint scales them to its font sizes.
struct ScaledText {
    const SplashOutline& outline;
    qreal scale;

    NativeSplashOverlay::TextExtent extent() const {
        // Ascent and descent are rounded apart so that the height agrees with ascent(), which
        // places the baseline: 10.4 and 10.4 give 20, not 21.
        return {qRound(outline.advance * scale),
                qRound(outline.ascent * scale) + qRound(outline.descent * scale)};
    }
    int ascent() const { return qRound(outline.ascent * scale); }
};

ScaledText scaled(const SplashOutline& outline, int pixelSize) {
    // The conversion to qreal keeps this from being an integer division, which would give 0 for
    // sizes below the reference.
    return {outline, qreal(pixelSize) / splashOutlines().referenceSize};
}

// The verbs alone steer the walk and pointCount is not consulted, so the points must match them:
// "MLC" takes 1 + 1 + 3 pairs. Any verb other than 'M' and 'L' is read as a cubic.
QPainterPath pathOf(const SplashOutline& outline) {
    QPainterPath path;
    // Qt's default odd-even rule would leave holes where contours of the same direction overlap.
    path.setFillRule(Qt::WindingFill);
    const short* point = outline.points;
    auto next = [&point] {
        const QPointF at(point[0], point[1]);
        point += 2;
        return at;
    };
    for (const char* verb = outline.verbs; *verb != '\0'; ++verb) {
        if (*verb == 'M') {
            path.moveTo(next());
        } else if (*verb == 'L') {
            path.lineTo(next());
        } else {
            // Read in separate statements because C++ does not fix the order in which a call's
            // arguments are evaluated.
            const QPointF first = next();
            const QPointF second = next();
            path.cubicTo(first, second, next());
        }
    }
    return path;
}

// Text is placed by the top of its line, as the logo's geometry was drawn.
void drawTextAt(QPainter& painter, const ScaledText& text, int x, int y, const QColor& colour) {
    painter.save();
    // Moves the origin to the baseline before scaling; in the other order the position would be
    // scaled too.
    painter.translate(x, y + text.ascent());
    painter.scale(text.scale, text.scale);
    painter.fillPath(pathOf(text.outline), colour);
    painter.restore();
}

}  // namespace

// Painted as a native window without a buffer of its own: a backing store lives for one paint,
// so the splash holds no copy of the client area while the engine's view builds its own, and a
// later exposure paints again.
class NativeSplashOverlay::SplashWindow : public QWindow {
public:
    explicit SplashWindow(QWindow* parent) : QWindow(parent) {
        setSurfaceType(QSurface::RasterSurface);
        setFlag(Qt::WindowTransparentForInput, true);
        setFlag(Qt::WindowDoesNotAcceptFocus, true);
    }

    std::function<void()> firstPaint;

protected:
    bool event(QEvent* event) override {
        // requestUpdate() ends here, so several resizes before the event is delivered cost one
        // paint.
        if (event->type() == QEvent::UpdateRequest) {
            paintNow();
            return true;
        }
        return QWindow::event(event);
    }

    void exposeEvent(QExposeEvent*) override {
        // Qt also sends this event when the window becomes hidden, and then there is nothing to
        // paint.
        if (isExposed()) {
            paintNow();
        }
    }

    void resizeEvent(QResizeEvent*) override {
        if (isExposed()) {
            requestUpdate();
        }
    }

private:
    void paintNow() {
        const QRect area(QPoint(0, 0), size());
        if (area.isEmpty()) {
            return;
        }
        QBackingStore store(this);
        store.resize(area.size());
        store.beginPaint(area);
        {
            // The inner block ends the painter before endPaint(), as the backing store requires.
            QPainter painter(store.paintDevice());
            const qreal ratio = devicePixelRatio();
            // Undoes the scale that the store's device applies, so that Paint works in device
            // pixels: 800 × 600 at a ratio of 1.5 is painted as 1200 × 900.
            painter.scale(1.0 / ratio, 1.0 / ratio);
            Paint(painter, QSize(qRound(width() * ratio), qRound(height() * ratio)));
        }
        store.endPaint();
        store.flush(area);
        if (firstPaint) {
            // The member is emptied before the call, so a paint caused by the callback cannot run
            // it again.
            std::exchange(firstPaint, nullptr)();
        }
    }
};

NativeSplashOverlay::~NativeSplashOverlay() {
    Destroy();
}

// With a window already there, this succeeds and ignores its arguments; a new size has to go
// through Resize.
bool NativeSplashOverlay::Create(QWindow* parent, int width, int height) {
    if (m_window) {
        return true;
    }
    if (parent == nullptr) {
        return false;
    }
    m_window = new SplashWindow(parent);
    m_window->create();
    if (m_window->handle() == nullptr) {
        // Deleting clears the guarded pointer as well, so a later Create can try again.
        delete m_window.data();
        return false;
    }
    Resize(width, height);
    return true;
}

// The position is relative to the parent, whose top left corner the splash covers. This is also
// what first shows the window after Create.
void NativeSplashOverlay::Resize(int width, int height) {
    if (!m_window) {
        return;
    }
    m_window->setGeometry(0, 0, width, height);
    m_window->setVisible(true);
    // Headless platforms have no stacking to change, and say so on every call.
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                 QGuiApplication::platformName() != QLatin1String("minimal");
    if (canRaise) {
        m_window->raise();
    }
    // A new size repaints (resizeEvent); what a raise uncovers comes as an exposure.
}

void NativeSplashOverlay::Destroy() {
    if (m_window) {
        delete m_window.data();
    }
}

QWindow* NativeSplashOverlay::window() const {
    return m_window.data();
}

// Has to follow a successful Create: without a window the callback is dropped.
void NativeSplashOverlay::setFirstPaintCallback(std::function<void()> callback) {
    if (m_window) {
        m_window->firstPaint = std::move(callback);
    }
}

// Both sizes jump at 800: a width of 799 gives 36 and 20, one of 800 gives 40 and 32. The title
// stops growing at 960 and the subtitle at 1000.
NativeSplashOverlay::FontSizes NativeSplashOverlay::FontSizesFor(int width) {
    if (width < 800) {
        return {36, 20};
    }
    return {std::clamp(width / 20, 36, 48), std::clamp(width / 25, 20, 40)};
}

// Centres the block of title, gap and subtitle. For 1000 × 700 with texts of 100 × 50, 110 × 50
// and 160 × 48, the title starts at (395, 267), the second half at x 495, the decoration at (454,
// 337) and the subtitle at (420, 385), which leaves 267 below it.
NativeSplashOverlay::Layout NativeSplashOverlay::LayoutFor(int width, int height, TextExtent corv,
                                                           TextExtent anta,
                                                           TextExtent chineseName) {
    Layout layout{};
    layout.titleHeight = std::max(corv.height, anta.height);
    layout.titleX = (width - corv.width - anta.width) / 2;
    layout.titleY = (height - chineseName.height - layout.titleHeight - kSubtitleGap) / 2;
    // A client too short for the block keeps the title at the top and loses the lower part
    // instead.
    if (layout.titleY <= 0) {
        layout.titleY = 0;
    }
    layout.antaX = layout.titleX + corv.width;
    const int bottom = layout.titleY + layout.titleHeight;
    layout.decorationLeft = (width - kDecorationWidth) / 2;
    layout.decorationTop = bottom + kDecorationGap;
    layout.subtitleX = (width - chineseName.width) / 2;
    layout.subtitleY = bottom + kSubtitleGap;
    return layout;
}

// The width picks the font sizes exactly as in Paint, so the texts measured here are the texts
// drawn there.
NativeSplashOverlay::Layout NativeSplashOverlay::LayoutForClient(int width, int height) {
    const FontSizes sizes = FontSizesFor(width);
    const SplashOutlineSet& outlines = splashOutlines();
    return LayoutFor(width, height, scaled(outlines.firstHalf, sizes.title).extent(),
                     scaled(outlines.secondHalf, sizes.title).extent(),
                     scaled(outlines.chineseName, sizes.subtitle).extent());
}

void NativeSplashOverlay::Paint(QPainter& painter, QSize deviceSize) {
    const int width = deviceSize.width();
    const int height = deviceSize.height();
    painter.save();
    painter.fillRect(QRect(0, 0, width, height), kBackground);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const FontSizes sizes = FontSizesFor(width);
    const SplashOutlineSet& outlines = splashOutlines();
    const Layout layout = LayoutForClient(width, height);
    drawTextAt(painter, scaled(outlines.firstHalf, sizes.title), layout.titleX, layout.titleY,
               kBlue);
    drawTextAt(painter, scaled(outlines.secondHalf, sizes.title), layout.antaX, layout.titleY,
               kOrange);

    painter.setPen(Qt::NoPen);
    const int left = layout.decorationLeft;
    const int top = layout.decorationTop;
    painter.setBrush(kBlue);
    painter.drawEllipse(QRect(left, top, 18, 18));
    painter.setBrush(kGreen);
    painter.drawEllipse(QRect(left + 28, top, 18, 18));
    painter.setBrush(kOrange);
    // A radius of 9, half the height, makes the pill's ends semicircles.
    painter.drawRoundedRect(QRect(left + 56, top, 36, kDecorationHeight), 9, 9);

    drawTextAt(painter, scaled(outlines.chineseName, sizes.subtitle), layout.subtitleX,
               layout.subtitleY, kInk);
    painter.restore();
}

}  // namespace corvanta::host
