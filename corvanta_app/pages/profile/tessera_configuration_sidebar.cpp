/*
 * Supplies the values of the theme settings, applies a choice to the theme controller, and opens
 * the settings over the page. The rules side turns indices from QML into steps or colours, so the
 * order of the two static lists is what links a swatch or slider position to its value. The
 * sidebar side picks a drawer or a bottom sheet by window width, then waits in a coroutine until
 * the overlay closes.
 */
#include "tessera_configuration_sidebar.h"

#include "app_dialogs.h"
#include "services/utils/detached_task.h"
#include "theme_controller.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>
#include <memory>

namespace corvanta {

namespace {

const QUrl kDrawerUrl(QStringLiteral("qrc:/Corvanta/Profile/TesseraConfigurationDrawer.qml"));
const QUrl kSheetUrl(QStringLiteral("qrc:/Corvanta/Profile/TesseraConfigurationBottomSheet.qml"));

}  // namespace

// Ascending fourteenths, from about 0.857 to 1.214, with the unscaled 1.0 at index 2.
// nearestScaleIndex() relies on this order for its tie rule.
const QList<double>& TesseraConfigurationRules::scales() {
    static const QList<double> steps = {12.0 / 14.0, 13.0 / 14.0, 1.0,
                                        15.0 / 14.0, 16.0 / 14.0, 17.0 / 14.0};
    return steps;
}

// Written as 0xAARRGGBB, all fully opaque.
const QList<quint32>& TesseraConfigurationRules::primaryColors() {
    static const QList<quint32> list = {0xFF10B981, 0xFF3B82F6, 0xFF6366F1, 0xFF8B5CF6,
                                        0xFFF59E0B, 0xFFF97316, 0xFFEC4899, 0xFF14B8A6};
    return list;
}

QVariantList TesseraConfigurationRules::scaleSteps() const {
    QVariantList list;
    for (const double scale : scales()) {
        list.append(scale);
    }
    return list;
}

QVariantList TesseraConfigurationRules::colors() const {
    QVariantList list;
    for (const quint32 argb : primaryColors()) {
        // fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor ignores;
        // isSelectedColor() compares alpha too.
        list.append(QColor::fromRgba(argb));
    }
    return list;
}

// Linear search by distance: 1.05 is 0.05 from 1.0 but about 0.021 from 15/14, so it gives index
// 3. Values beyond the ends give the first or last step.
int TesseraConfigurationRules::nearestScaleIndex(double scale) {
    int best = 0;
    double bestDistance = std::abs(scale - scales().first());
    for (int index = 1; index < scales().size(); ++index) {
        const double distance = std::abs(scale - scales().at(index));
        // Strictly smaller, so on a tie the earlier and therefore lower step stays.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

bool TesseraConfigurationRules::isDark(int themeMode, bool ambientDark) {
    const auto mode = static_cast<ThemeController::ThemeMode>(themeMode);
    return mode == ThemeController::ThemeMode::Dark ||
           (mode == ThemeController::ThemeMode::System && ambientDark);
}

void TesseraConfigurationRules::chooseScaleStep(int index) {
    // An index outside the list is ignored, since at() requires a valid one.
    if (index >= 0 && index < scales().size()) {
        ThemeController::instance()->setScale(scales().at(index));
    }
}

void TesseraConfigurationRules::setDark(bool dark) {
    ThemeController::instance()->setThemeMode(dark ? ThemeController::ThemeMode::Dark
                                                   : ThemeController::ThemeMode::Light);
}

void TesseraConfigurationRules::choosePrimaryColor(int index) {
    if (index >= 0 && index < primaryColors().size()) {
        ThemeController::instance()->setPrimaryColor(QColor::fromRgba(primaryColors().at(index)));
    }
}

double TesseraConfigurationSidebar::drawerWidthFor(double windowWidth) {
    // 400 gives 320; 600 would give 480 and is cut to 350.
    return std::min(350.0, windowWidth * 0.8);
}

void TesseraConfigurationSidebar::show(QQuickItem* context) {
    startDetached(showTask(context));
}

QCoro::Task<> TesseraConfigurationSidebar::showTask(QQuickItem* context) {
    // Without an engine there is nothing to create the component with, and without a window no
    // width to choose by; either case ends quietly.
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window()) {
        co_return;
    }
    // Decided once on opening; resizing the window later does not swap the drawer for the sheet.
    const bool drawer = context->window()->width() >= kDrawerMinWindowWidth;
    // The body's component lives until the overlay has closed.
    auto body = std::make_unique<QQmlComponent>(engine, drawer ? kDrawerUrl : kSheetUrl);
    // A qrc component loads synchronously, so errors are already known here.
    if (body->isError()) {
        qWarning().noquote() << body->errorString();
        co_return;
    }
    if (drawer) {
        co_await showAppCustomDialog(body.get(), context);
        co_return;
    }
    AppBottomSheetOptions options;
    // The sheet adds no background of its own; what is visible comes from the QML body.
    options.backgroundColor = Qt::transparent;
    options.builder = body.get();
    options.isScrollControlled = true;
    // Black at 54 % opacity.
    options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.54);
    co_await showAppModalBottomSheet(context, std::move(options));
}

}  // namespace corvanta
