import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The table's header: the selection box with the counter and the order button, then the
// headers of the other visible columns.
Item {
    id: header
    property QtObject summary: null
    implicitHeight: 44

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        RowLayout {
            visible: header.summary.visibleColumns.indexOf("number") >= 0
            Layout.preferredWidth: 108
            spacing: 2
            CheckBox {
                objectName: "dictation-summary-select-all"
                tristate: true
                enabled: header.summary.visibleCount > 0
                checkState: header.summary.selectAllState === 2 ? Qt.Checked
                          : header.summary.selectAllState === 1 ? Qt.PartiallyChecked : Qt.Unchecked
                nextCheckState: function() { header.summary.toggleSelectAll(); return checkState }
            }
            Text {
                textFormat: Text.PlainText
                text: header.summary.counterText
                font.bold: true
                color: AppDesignTheme.textPrimary
            }
            PButton {
                objectName: "dictation-summary-sort"
                text: true
                iconOnly: true
                size: PSize.Small
                severity: PSeverity.Secondary
                icon: header.summary.newestFirst ? "arrow_downward" : "arrow_upward"
                tooltip: UiTexts.tr(header.summary.newestFirst ? "common.change.order" : "common.change.reverse")
                onPressed: header.summary.toggleOrder()
            }
        }
        UiText { visible: header.summary.visibleColumns.indexOf("word") >= 0; Layout.fillWidth: true; Layout.preferredWidth: 3; sourceText: "word.label"; font.bold: true; color: AppDesignTheme.textPrimary }
        UiText { visible: header.summary.visibleColumns.indexOf("input") >= 0; Layout.fillWidth: true; Layout.preferredWidth: 3; sourceText: "input.label"; font.bold: true; color: AppDesignTheme.textPrimary }
        UiText { visible: header.summary.visibleColumns.indexOf("translation") >= 0; Layout.fillWidth: true; Layout.preferredWidth: 4; sourceText: "common.shortcut.toggle.translation"; font.bold: true; color: AppDesignTheme.textPrimary }
    }
}
