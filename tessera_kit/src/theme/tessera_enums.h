#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// The kit's enumerations. In QML: PSeverity.Primary, PSize.Small, ...
// Each text form is "<Enum>.<member>"; code that needs the plain name takes the part after the dot.
namespace tessera {

namespace PSeverity {
Q_NAMESPACE
QML_ELEMENT
enum Value { Primary, Secondary, Success, Info, Warning, Help, Danger, Contrast };
Q_ENUM_NS(Value)
}  // namespace PSeverity

namespace PSize {
Q_NAMESPACE
QML_ELEMENT
enum Value { Small, Normal, Medium, Large };
Q_ENUM_NS(Value)
}  // namespace PSize

namespace PIconPos {
Q_NAMESPACE
QML_ELEMENT
enum Value { Left, Right, Top, Bottom };
Q_ENUM_NS(Value)
}  // namespace PIconPos

namespace PButtonGroupPosition {
Q_NAMESPACE
QML_ELEMENT
enum Value { First, Middle, Last, Only };
Q_ENUM_NS(Value)
}  // namespace PButtonGroupPosition

namespace PToastPosition {
Q_NAMESPACE
QML_ELEMENT
enum Value { TopRight };
Q_ENUM_NS(Value)
}  // namespace PToastPosition

namespace PTagVariant {
Q_NAMESPACE
QML_ELEMENT
enum Value { Tonal };
Q_ENUM_NS(Value)
}  // namespace PTagVariant

namespace PInputNumberMode {
Q_NAMESPACE
QML_ELEMENT
enum Value { Decimal };
Q_ENUM_NS(Value)
}  // namespace PInputNumberMode

namespace PInputVariant {
Q_NAMESPACE
QML_ELEMENT
enum Value { Outlined };
Q_ENUM_NS(Value)
}  // namespace PInputVariant

namespace AppPopupMenuArrowAlignment {
Q_NAMESPACE
QML_ELEMENT
enum Value { Anchor, Start };
Q_ENUM_NS(Value)
}  // namespace AppPopupMenuArrowAlignment

namespace AppAnchoredPopupDirection {
Q_NAMESPACE
QML_ELEMENT
enum Value { Up, Down, Left };
Q_ENUM_NS(Value)
}  // namespace AppAnchoredPopupDirection

// The plain member name of a severity ("primary", "danger", ...).
QString severityName(PSeverity::Value severity);

}  // namespace tessera
