/*
 * Turns learning data and available sizes into texts, measures and painted shapes for the home.
 * The helpers are static and keep no state, so they can be called in any order; the ring takes its
 * knob position from ringKnob and the card its path from cardOutline. A setter that sees a new
 * value emits changed, which schedules a repaint, and paint then draws its layers from back to
 * front. Soft shadows are first drawn and blurred in offscreen images, then laid under the sharp
 * shapes.
 */
#include "tools_overview_cards.h"

#include "l10n/uii18n.h"
#include "pages/dictation/study/view/dictation_study_painters.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvanta {
namespace {

constexpr double kCardRadius = 16;
constexpr double kNotchRadius = 55;
constexpr double kRingStroke = 14;
constexpr double kTrackStroke = 5;

// NaN, infinities and negative values all count as no limit. Zero stays a real size, which
// practiceZone relies on for its empty result.
bool unbounded(double value) { return !std::isfinite(value) || value < 0; }

// From QML, undefined arrives as an invalid variant and null as a null one; both mean no count. A
// 0 is a known count and is shown.
bool known(const QVariant& count) { return count.isValid() && !count.isNull(); }

}  // namespace

// The constructor is private, so the QML engine gets its singleton through this factory and owns
// the object.
ToolsOverviewCards* ToolsOverviewCards::create(QQmlEngine*, QJSEngine*) {
    return new ToolsOverviewCards;
}

bool ToolsOverviewCards::statsSideBySide(double availableWidth) {
    // The ring and its gap take 156, so the figures stand side by side from 416 upwards: 416 - 140
    // - 16 = 260.
    return availableWidth - kRingSize - kRingGap >= kStatsSideBySideMinWidth;
}

double ToolsOverviewCards::metricGap(double availableWidth) {
    return unbounded(availableWidth) || availableWidth >= 540 ? 34 : 12;
}

QString ToolsOverviewCards::historyValueText(const QVariantMap& learningData) {
    // With at least one study word, only practice within those words counts; otherwise all
    // practised words do. A missing field converts to 0, so 40 study words without a
    // practicedStudyWordCount give "0", not the overall count.
    const qint64 count =
        learningData.value(QStringLiteral("studyWordCount")).toLongLong() >= 1
            ? learningData.value(QStringLiteral("practicedStudyWordCount")).toLongLong()
            : learningData.value(QStringLiteral("allPracticedWordCount")).toLongLong();
    // None practised reads 0 like the other bars: a label in the value's place reads as a figure.
    return QString::number(count);
}

// A count not known yet (still loading, or its source failed) shows nothing rather than "???".
QString ToolsOverviewCards::wordCountText(const QVariant& wordCount) {
    return known(wordCount) ? QString::number(wordCount.toLongLong()) : QString();
}

// Each known count says what it counts: "5 exam texts · 122 classic chapters".
QString ToolsOverviewCards::articlePracticeCount(const QVariant& articleCount,
                                                 const QVariant& bookCount) {
    // Unknown counts are left out before joining, so a single known count has no separator and two
    // unknown ones give an empty text.
    QStringList parts;
    if (known(articleCount)) {
        parts << UiI18n::trPlural(QStringLiteral("home.articleCard.examCount"),
                                  articleCount.toLongLong());
    }
    if (known(bookCount)) {
        parts << UiI18n::trPlural(QStringLiteral("home.articleCard.classicCount"),
                                  bookCount.toLongLong());
    }
    return parts.join(QStringLiteral(" · "));
}

QVariantMap ToolsOverviewCards::practiceZone(double availableWidth, double availableHeight) {
    // A bounded width is reported as given, even below the canvas minimum, while a bounded height
    // is raised to at least 301.
    const double width = unbounded(availableWidth) ? kCanvasMinWidth : availableWidth;
    const double height =
        unbounded(availableHeight) ? kBandMinHeight : std::max(availableHeight, kBandMinHeight);
    // Only a width of exactly 0 gets here, as negatives were replaced above. The map keeps the
    // same keys, with no card positions.
    if (width <= 0) {
        return {{QStringLiteral("width"), 0.0}, {QStringLiteral("height"), 0.0},
                {QStringLiteral("canvasWidth"), 0.0}, {QStringLiteral("cardWidth"), 0.0},
                {QStringLiteral("cardHeight"), 0.0}, {QStringLiteral("lefts"), QVariantList()}};
    }
    const double canvas = std::max(width, kCanvasMinWidth);
    // The 45.4 is two gaps of 22.7 between three cards. A width of 400 gets a canvas of 465.4 and
    // cards of (465.4 - 45.4) / 3 = 140; from a canvas of 495.4 on, cards stay at 150 and the rest
    // is free on the right.
    const double cardWidth = std::min((canvas - 45.4) / 3.0, 150.0);
    const double cardHeight = std::max(height - kCardTop - 16.0, 205.0);
    const double step = 22.7 + cardWidth;
    return {{QStringLiteral("width"), width},
            {QStringLiteral("height"), height},
            {QStringLiteral("canvasWidth"), canvas},
            {QStringLiteral("cardWidth"), cardWidth},
            {QStringLiteral("cardHeight"), cardHeight},
            {QStringLiteral("lefts"), QVariantList{0.0, step, 2.0 * step}}};
}

QPointF ToolsOverviewCards::ringKnob(double fraction, double side, double strokeWidth) {
    // Must match the radius in the ring's paint, or the knob leaves the arc. Side 140 and stroke
    // 14 give 70 - 7 - 4 = 59.
    const double radius = side / 2.0 - strokeWidth / 2.0 - 4.0;
    // Fraction 0 is turned back a quarter to the top, and since y grows downwards, larger angles
    // run clockwise: with radius 59, 0 gives (70, 11) and 0.25 gives (129, 70).
    const double angle = std::clamp(fraction, 0.0, 1.0) * 2.0 * std::numbers::pi - std::numbers::pi / 2.0;
    return {side / 2.0 + radius * std::cos(angle), side / 2.0 + radius * std::sin(angle)};
}

double ToolsOverviewCards::notchArcRadius(double notchRadius) {
    if (notchRadius <= 0) {
        return 0;
    }
    // The bounds ascend, so the first that holds decides: 14 gives 12, 20 gives 16, and anything
    // above 35.5 gives 55.
    if (notchRadius <= 6) {
        return 4;
    }
    if (notchRadius <= 10) {
        return 8;
    }
    if (notchRadius <= 14) {
        return 12;
    }
    if (notchRadius <= 35.5) {
        return 16;
    }
    return 55;
}

QPainterPath ToolsOverviewCards::cardOutline(double width, double height) {
    const double shorter = std::min(width, height);
    // Half the shorter side is the limit, so two rounded corners on the left or bottom edge meet
    // at most and never overlap.
    const double r = std::min(kCardRadius, shorter / 2.0);
    const double notch = std::min(kNotchRadius, shorter);
    const double arc = notchArcRadius(notch);
    QPainterPath path;
    path.moveTo(r, 0);
    path.lineTo(width - notch, 0);
    // A 140 by 205 card follows the top edge to x = 85 and then curves down to (140, 55).
    if (arc <= 0) {
        path.lineTo(width, notch);
    } else {
        // A clockwise quarter arc from the top edge to the right edge. Every card the canvas
        // makes has the full notch, whose stepped radius is the notch itself.
        path.arcTo(QRectF(width - 2 * notch, 0, 2 * notch, 2 * notch), 90, -90);
    }
    path.lineTo(width, height - r);
    path.quadTo(width, height, width - r, height);
    path.lineTo(r, height);
    path.quadTo(0, height, 0, height - r);
    path.lineTo(0, r);
    path.quadTo(0, 0, r, 0);
    path.closeSubpath();
    return path;
}

ToolsOverviewLearningDataRing::ToolsOverviewLearningDataRing(QQuickItem* parent)
    : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
    // All properties share the changed signal, so this one connection repaints for each of them.
    connect(this, &ToolsOverviewLearningDataRing::changed, this, [this] { update(); });
}

void ToolsOverviewLearningDataRing::setFraction(double fraction) {
    // qFuzzyCompare is relative and doesn't work against 0, hence the shift by 1 on both sides.
    // The value is stored unclamped; paint limits it to 0 to 1.
    if (!qFuzzyCompare(m_fraction + 1, fraction + 1)) {
        m_fraction = fraction;
        Q_EMIT changed();
    }
}

void ToolsOverviewLearningDataRing::setTrackColor(const QColor& color) {
    if (m_trackColor != color) {
        m_trackColor = color;
        Q_EMIT changed();
    }
}

void ToolsOverviewLearningDataRing::setBarColor(const QColor& color) {
    if (m_barColor != color) {
        m_barColor = color;
        Q_EMIT changed();
    }
}

void ToolsOverviewLearningDataRing::setEndColor(const QColor& color) {
    if (m_endColor != color) {
        m_endColor = color;
        Q_EMIT changed();
    }
}

void ToolsOverviewLearningDataRing::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    if (side <= 0) {
        return;
    }
    const QPointF origin((width() - side) / 2.0, (height() - side) / 2.0);
    const double w = kRingStroke;
    const double radius = side / 2.0 - w / 2.0 - 4.0;
    const QPointF centre = origin + QPointF(side / 2.0, side / 2.0);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setPen(QPen(m_trackColor, kTrackStroke, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);

    const double fraction = std::clamp(m_fraction, 0.0, 1.0);
    // At 0 the track stands alone; a knob at the top would look like progress.
    if (fraction <= 0) {
        return;
    }
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    const int startAngle = 90 * 16;
    // The minus makes the arc run clockwise: 0.25 gives -1440, a quarter turn.
    const int span = -static_cast<int>(std::lround(fraction * 360.0 * 16.0));

    // The glow: drawn offscreen, blurred, and laid a little lower.
    const int pad = static_cast<int>(std::ceil(3 * 0.72 * w));
    // The blur spreads past the arc, so each side gets a margin of three times the blur value:
    // ceil(3 * 0.72 * 14) = 31.
    QImage glow(QSize(static_cast<int>(std::ceil(side)) + 2 * pad,
                      static_cast<int>(std::ceil(side)) + 2 * pad),
                QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        // The inner scope ends this painter before blurImage works on the same image.
        QPainter offscreen(&glow);
        offscreen.setRenderHint(QPainter::Antialiasing);
        QColor glowColor = m_barColor;
        glowColor.setAlphaF(0.28);
        offscreen.setPen(QPen(glowColor, 1.08 * w, Qt::SolidLine, Qt::RoundCap));
        // The origin is taken out here and put back in drawImage, so the glow stays aligned with
        // the bar wherever the square sits in the item.
        offscreen.drawArc(circle.translated(-origin + QPointF(pad, pad)), startAngle, span);
    }
    blurImage(glow, 0.72 * w);
    painter->drawImage(origin + QPointF(-pad, -pad + 0.18 * w), glow);

    QConicalGradient sweep(centre, 90);
    // A conical gradient runs counter-clockwise; the bar runs clockwise from the top.
    sweep.setColorAt(0.0, m_barColor);
    // Positions 0 and 1 meet at the top. Clockwise, the colour is read from 1 down to 0, so it
    // leaves barColor and nears endColor: a quarter arc ends at 0.75, a quarter of the way there.
    sweep.setColorAt(0.0001, m_endColor);
    sweep.setColorAt(1.0, m_barColor);
    painter->setPen(QPen(QBrush(sweep), w, Qt::SolidLine, Qt::RoundCap));
    painter->drawArc(circle, startAngle, span);

    const QPointF knob = origin + ToolsOverviewCards::ringKnob(fraction, side, w);
    const double shadowRadius = 0.47 * w;
    // Room for the disc and its blur: 6.58 + 23.1 rounds up to 30, giving a 60 by 60 image with
    // the disc in the middle.
    const int shadowPad = static_cast<int>(std::ceil(shadowRadius + 3 * 0.55 * w));
    QImage shadow(QSize(2 * shadowPad, 2 * shadowPad), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter offscreen(&shadow);
        offscreen.setRenderHint(QPainter::Antialiasing);
        QColor shadowColor = m_barColor;
        shadowColor.setAlphaF(0.32);
        offscreen.setPen(Qt::NoPen);
        offscreen.setBrush(shadowColor);
        offscreen.drawEllipse(QPointF(shadowPad, shadowPad), shadowRadius, shadowRadius);
    }
    blurImage(shadow, 0.55 * w);
    painter->drawImage(knob + QPointF(-shadowPad, -shadowPad + 0.12 * w), shadow);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawEllipse(knob, 0.36 * w, 0.36 * w);
}

ToolsOverviewPracticeCardShape::ToolsOverviewPracticeCardShape(QQuickItem* parent)
    : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ToolsOverviewPracticeCardShape::changed, this, [this] { update(); });
}

void ToolsOverviewPracticeCardShape::setTopColor(const QColor& color) {
    if (m_top != color) {
        m_top = color;
        Q_EMIT changed();
    }
}

void ToolsOverviewPracticeCardShape::setBottomColor(const QColor& color) {
    if (m_bottom != color) {
        m_bottom = color;
        Q_EMIT changed();
    }
}

void ToolsOverviewPracticeCardShape::setShadowColor(const QColor& color) {
    if (m_shadow != color) {
        m_shadow = color;
        Q_EMIT changed();
    }
}

void ToolsOverviewPracticeCardShape::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    // Stopping here also keeps a painter from being opened on an image without pixels.
    if (w <= 0 || h <= 0) {
        return;
    }
    const QPainterPath outline = ToolsOverviewCards::cardOutline(w, h);
    painter->setRenderHint(QPainter::Antialiasing);

    // The shadow: the outline drawn offscreen a little lower, blurred, and kept inside it.
    QImage shadow(QSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))),
                  QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter offscreen(&shadow);
        offscreen.setRenderHint(QPainter::Antialiasing);
        offscreen.setPen(Qt::NoPen);
        offscreen.setBrush(m_shadow);
        offscreen.drawPath(outline.translated(0, 6));
    }
    blurImage(shadow, 8);
    // The clip holds for the layers below and is dropped by restore, so it doesn't outlast this
    // drawing.
    painter->save();
    painter->setClipPath(outline);
    painter->drawImage(QPointF(0, 0), shadow);

    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, m_top);
    fill.setColorAt(1, m_bottom);
    painter->fillPath(outline, fill);

    // For a 140 by 205 card the centre is (30.8, 24.6) and the radius 92.25. Beyond that the last,
    // transparent stop continues, so filling the whole outline lightens only this spot.
    QRadialGradient bubble(QPointF(w * 0.22, h * 0.12), std::max(w, h) * 0.45);
    bubble.setColorAt(0, QColor(255, 255, 255, 90));
    bubble.setColorAt(1, QColor(255, 255, 255, 0));
    painter->fillPath(outline, bubble);

    // Above 62% of the height the first, transparent stop continues, so only the lower part
    // darkens.
    QLinearGradient band(0, h * 0.62, 0, h);
    band.setColorAt(0, QColor(0, 0, 0, 0));
    band.setColorAt(1, QColor(0, 0, 0, 46));
    painter->fillPath(outline, band);
    painter->restore();
}

}  // namespace corvanta
