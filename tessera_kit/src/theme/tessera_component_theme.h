#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>

#include "tessera_theme_data.h"

namespace tessera {

// One resolved look of a standard button in one interaction state. An invalid side colour means
// no side.
class TesseraButtonLook {
    Q_GADGET
    QML_VALUE_TYPE(tesseraButtonLook)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(QColor overlay MEMBER overlay CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT)
    Q_PROPERTY(QColor side MEMBER side CONSTANT)
    Q_PROPERTY(double sideWidth MEMBER sideWidth CONSTANT)
    Q_PROPERTY(double elevation MEMBER elevation CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)

public:
    bool operator==(const TesseraButtonLook& other) const = default;

    QColor background, foreground, overlay, shadow, side;
    double sideWidth = 0;
    double elevation = 0;
    double paddingHorizontal = 0, paddingVertical = 0;
    double minimumHeight = 0;
    double radius = 12;
    int fontWeight = 0;
};

// The looks of one button kind, one per combination of the four interaction states.
class TesseraButtonTheme {
    Q_GADGET
    QML_VALUE_TYPE(tesseraButtonTheme)

public:
    static int stateIndex(bool disabled, bool hovered, bool pressed, bool focused);
    static constexpr int kStateCount = 16;

    // An empty theme has no look: the button keeps its own.
    bool isEmpty() const { return looks.size() != kStateCount; }
    Q_INVOKABLE tessera::TesseraButtonLook look(bool disabled, bool hovered, bool pressed,
                                                bool focused) const;

    bool operator==(const TesseraButtonTheme& other) const = default;

    QList<TesseraButtonLook> looks;
};

// The standard-component looks of the application's toolkit theme, as far as kit components
// draw a standard component: the application converts its toolkit theme into this at install.
// Without an install, fallback() keeps the kit's own look. Text sizes are base sizes; they go
// through the text scaler where they are drawn.
class TesseraComponentTheme {
    Q_GADGET
    QML_VALUE_TYPE(tesseraComponentTheme)
    // Text selection in every kit text field.
    Q_PROPERTY(QColor cursorColor MEMBER cursorColor CONSTANT)
    Q_PROPERTY(QColor selectionColor MEMBER selectionColor CONSTANT)
    Q_PROPERTY(QColor selectionHandleColor MEMBER selectionHandleColor CONSTANT)
    // Tooltips of kit components.
    Q_PROPERTY(QColor tooltipBackground MEMBER tooltipBackground CONSTANT)
    Q_PROPERTY(double tooltipRadius MEMBER tooltipRadius CONSTANT)
    Q_PROPERTY(QColor tooltipTextColor MEMBER tooltipTextColor CONSTANT)
    Q_PROPERTY(double tooltipTextSize MEMBER tooltipTextSize CONSTANT)
    // Scroll bars of kit scroll views.
    Q_PROPERTY(double scrollbarThickness MEMBER scrollbarThickness CONSTANT)
    Q_PROPERTY(double scrollbarRadius MEMBER scrollbarRadius CONSTANT)
    Q_PROPERTY(QColor scrollbarThumb MEMBER scrollbarThumb CONSTANT)
    Q_PROPERTY(QColor scrollbarTrack MEMBER scrollbarTrack CONSTANT)
    // The default colour of the progress indicators.
    Q_PROPERTY(QColor progressColor MEMBER progressColor CONSTANT)
    Q_PROPERTY(QColor progressTrack MEMBER progressTrack CONSTANT)
    // The default backgrounds of the navigation bar and the rail.
    Q_PROPERTY(QColor navigationBarBackground MEMBER navigationBarBackground CONSTANT)
    Q_PROPERTY(QColor navigationRailBackground MEMBER navigationRailBackground CONSTANT)
    // The data table's box, heading row and rows.
    Q_PROPERTY(QColor dataTableBackground MEMBER dataTableBackground CONSTANT)
    Q_PROPERTY(QColor dataTableBorder MEMBER dataTableBorder CONSTANT)
    Q_PROPERTY(double dataTableRadius MEMBER dataTableRadius CONSTANT)
    Q_PROPERTY(QColor dataTableHeadingBackground MEMBER dataTableHeadingBackground CONSTANT)
    Q_PROPERTY(QColor dataTableHeadingTextColor MEMBER dataTableHeadingTextColor CONSTANT)
    Q_PROPERTY(int dataTableHeadingWeight MEMBER dataTableHeadingWeight CONSTANT)
    Q_PROPERTY(QColor dataTableRowColor MEMBER dataTableRowColor CONSTANT)
    Q_PROPERTY(QColor dataTableSelectedRowColor MEMBER dataTableSelectedRowColor CONSTANT)
    Q_PROPERTY(double dataTableRowTextSize MEMBER dataTableRowTextSize CONSTANT)
    Q_PROPERTY(double dataTableHeadingTextSize MEMBER dataTableHeadingTextSize CONSTANT)
    // The standard buttons a kit button can take the look of (PButton.toolkitLook).
    Q_PROPERTY(tessera::TesseraButtonTheme filledButton MEMBER filledButton CONSTANT)
    Q_PROPERTY(tessera::TesseraButtonTheme raisedButton MEMBER raisedButton CONSTANT)
    Q_PROPERTY(tessera::TesseraButtonTheme outlinedButton MEMBER outlinedButton CONSTANT)
    Q_PROPERTY(tessera::TesseraButtonTheme textButton MEMBER textButton CONSTANT)
    Q_PROPERTY(tessera::TesseraButtonTheme iconButton MEMBER iconButton CONSTANT)

public:
    enum class ButtonKind { None, Filled, Raised, Outlined, Text, Icon };

    // The kit's own look of these components, from its theme data, for use with no install.
    static TesseraComponentTheme fallback(const TesseraThemeData& data);

    const TesseraButtonTheme& button(ButtonKind kind) const;

    bool operator==(const TesseraComponentTheme& other) const = default;

    QColor cursorColor, selectionColor, selectionHandleColor;
    QColor tooltipBackground;
    double tooltipRadius = 0;
    QColor tooltipTextColor;
    double tooltipTextSize = 12;
    double scrollbarThickness = 6, scrollbarRadius = 3;
    QColor scrollbarThumb, scrollbarTrack;
    QColor progressColor, progressTrack;
    QColor navigationBarBackground, navigationRailBackground;
    QColor dataTableBackground, dataTableBorder;
    double dataTableRadius = 8;
    QColor dataTableHeadingBackground, dataTableHeadingTextColor;
    int dataTableHeadingWeight = 600;
    QColor dataTableRowColor, dataTableSelectedRowColor;
    double dataTableRowTextSize = 14, dataTableHeadingTextSize = 14;
    TesseraButtonTheme filledButton, raisedButton, outlinedButton, textButton, iconButton;
};

}  // namespace tessera
