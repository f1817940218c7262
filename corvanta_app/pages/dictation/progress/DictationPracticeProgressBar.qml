import QtQuick
import Tessera
import Corvanta.DictationPage

PProgressBar {
    objectName: "dictation-wide-progress-bar"
    property DictationPageScope scope
    severity: "primary"
    valueIsFraction: true
    showValue: false
    value: scope ? scope.progressFraction : 0
    implicitHeight: 5
}
