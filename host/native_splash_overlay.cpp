#include "native_splash_overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRasterWindow>

#include <algorithm>
#include <utility>

namespace corvanta::host {

namespace {

const QString kFirstHalf = QStringLiteral("Corv");
const QString kSecondHalf = QStringLiteral("Anta");
const QString kChineseName = QStringLiteral("曜衡集");

constexpr int kDecorationWidth = 92;
constexpr int kDecorationHeight = 18;
constexpr int kDecorationGap = 20;
constexpr int kSubtitleGap = 68;

QFont splashFont(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

NativeSplashOverlay::TextExtent measure(const QFontMetrics& metrics, const QString& text) {
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// Text is placed by the top of its line, as the logo's geometry was drawn.
void drawTextAt(QPainter& painter, const QFontMetrics& metrics, int x, int y, const QString& text,
                const QColor& colour) {
    painter.setPen(colour);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

}  // namespace

class NativeSplashOverlay::SplashWindow : public QRasterWindow {
public:
    explicit SplashWindow(QWindow* parent) : QRasterWindow(parent) {
        setFlag(Qt::WindowTransparentForInput, true);
        setFlag(Qt::WindowDoesNotAcceptFocus, true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal ratio = devicePixelRatio();
        painter.scale(1.0 / ratio, 1.0 / ratio);
        Paint(painter, QSize(qRound(width() * ratio), qRound(height() * ratio)));
        if (firstPaint) {
            std::exchange(firstPaint, nullptr)();
        }
    }

public:
    std::function<void()> firstPaint;
};

NativeSplashOverlay::~NativeSplashOverlay() {
    Destroy();
}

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
        delete m_window.data();
        return false;
    }
    Resize(width, height);
    return true;
}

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
    m_window->update();
}

void NativeSplashOverlay::Destroy() {
    if (m_window) {
        delete m_window.data();
    }
}

QWindow* NativeSplashOverlay::window() const {
    return m_window.data();
}

void NativeSplashOverlay::setFirstPaintCallback(std::function<void()> callback) {
    if (m_window) {
        m_window->firstPaint = std::move(callback);
    }
}

NativeSplashOverlay::FontSizes NativeSplashOverlay::FontSizesFor(int width) {
    if (width < 800) {
        return {36, 20};
    }
    return {std::clamp(width / 20, 36, 48), std::clamp(width / 25, 20, 40)};
}

NativeSplashOverlay::Layout NativeSplashOverlay::LayoutFor(int width, int height, TextExtent corv,
                                                           TextExtent anta,
                                                           TextExtent chineseName) {
    Layout layout{};
    layout.titleHeight = std::max(corv.height, anta.height);
    layout.titleX = (width - corv.width - anta.width) / 2;
    layout.titleY = (height - chineseName.height - layout.titleHeight - kSubtitleGap) / 2;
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

void NativeSplashOverlay::Paint(QPainter& painter, QSize deviceSize) {
    const int width = deviceSize.width();
    const int height = deviceSize.height();
    painter.save();
    painter.fillRect(QRect(0, 0, width, height), kBackground);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const FontSizes sizes = FontSizesFor(width);
    const QFont titleFont = splashFont(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
        sizes.title);
    const QFont subtitleFont =
        splashFont({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Noto Sans CJK"), QStringLiteral("WenQuanYi Micro Hei")},
                   sizes.subtitle);
    const QFontMetrics titleMetrics(titleFont, painter.device());
    const QFontMetrics subtitleMetrics(subtitleFont, painter.device());

    const Layout layout =
        LayoutFor(width, height, measure(titleMetrics, kFirstHalf),
                  measure(titleMetrics, kSecondHalf), measure(subtitleMetrics, kChineseName));

    painter.setFont(titleFont);
    drawTextAt(painter, titleMetrics, layout.titleX, layout.titleY, kFirstHalf, kBlue);
    drawTextAt(painter, titleMetrics, layout.antaX, layout.titleY, kSecondHalf, kOrange);

    painter.setPen(Qt::NoPen);
    const int left = layout.decorationLeft;
    const int top = layout.decorationTop;
    painter.setBrush(kBlue);
    painter.drawEllipse(QRect(left, top, 18, 18));
    painter.setBrush(kGreen);
    painter.drawEllipse(QRect(left + 28, top, 18, 18));
    painter.setBrush(kOrange);
    painter.drawRoundedRect(QRect(left + 56, top, 36, kDecorationHeight), 9, 9);

    painter.setFont(subtitleFont);
    drawTextAt(painter, subtitleMetrics, layout.subtitleX, layout.subtitleY, kChineseName, kInk);
    painter.restore();
}

}  // namespace corvanta::host
