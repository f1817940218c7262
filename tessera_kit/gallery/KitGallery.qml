import QtQuick
import QtQuick.Layouts
import Tessera

// Every kit component in its states, for reviewers and for the gallery test. The theme is the
// process's: switch it with TesseraThemeProvider to see the dark look.
Rectangle {
    id: root
    objectName: "kit-gallery"
    width: 1280
    height: column.implicitHeight + 48
    color: TesseraThemeProvider.data.surfaceGround

    readonly property var severities: [PSeverity.Primary, PSeverity.Secondary, PSeverity.Success,
        PSeverity.Info, PSeverity.Warning, PSeverity.Help, PSeverity.Danger, PSeverity.Contrast]
    readonly property var severityNames: ["primary", "secondary", "success", "info", "warning",
        "help", "danger", "contrast"]

    component SectionTitle: PText {
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: TesseraThemeProvider.data.textColor
    }

    PToastController {
        id: toasts
        Component.onCompleted: {
            toasts.show("app-toast-1", "已保存", "练习记录已同步到云端。", PSeverity.Success, 600000)
            toasts.show("app-toast-2", "网络不稳定", undefined, PSeverity.Warning, 600000)
            toasts.show("app-toast-2", "网络不稳定", undefined, PSeverity.Warning, 600000)
            toasts.show("app-toast-3", "上传失败", "请检查网络连接后重试。", PSeverity.Danger, 600000)
        }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48 - 440
        spacing: 16

        SectionTitle { text: "Buttons" }
        Repeater {
            model: ["filled", "text", "outlined", "soft", "raised"]
            delegate: Flow {
                id: lookRow
                required property string modelData
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: root.severities
                    delegate: PButton {
                        required property int index
                        required property int modelData
                        label: root.severityNames[index]
                        severity: modelData
                        text: lookRow.modelData === "text"
                        outlined: lookRow.modelData === "outlined"
                        soft: lookRow.modelData === "soft"
                        raised: lookRow.modelData === "raised"
                        onPressed: toasts.show("", "Pressed " + label, undefined, modelData, 3000)
                    }
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            PButton { label: "Small"; size: PSize.Small; onPressed: {} }
            PButton { label: "Normal"; size: PSize.Normal; onPressed: {} }
            PButton { label: "Large"; size: PSize.Large; onPressed: {} }
            PButton { label: "Rounded"; rounded: true; onPressed: {} }
            PButton { label: "With icon"; icon: "home"; onPressed: {} }
            PButton { label: "Icon right"; icon: "arrow_forward"; iconPos: PIconPos.Right; onPressed: {} }
            PButton { icon: "close"; iconOnly: true; rounded: true; text: true; severity: PSeverity.Secondary; semanticLabel: "Close"; onPressed: {} }
            PButton { label: "Loading"; loading: true; onPressed: {} }
            PButton { label: "Disabled"; disabled: true; onPressed: {} }
            PButton { label: "中文按钮"; severity: PSeverity.Help; onPressed: {} }
        }
        PButtonGroup {
            PButton { label: "Day"; rounded: true; onPressed: {} }
            PButton { label: "Week"; rounded: true; outlined: true; onPressed: {} }
            PButton { label: "Month"; rounded: true; outlined: true; onPressed: {} }
        }

        SectionTitle { text: "Popup menu" }
        Row {
            spacing: 24
            AppAnchoredPopupMenu {
                objectName: "kit-gallery-menu"
                label: "排序方式"
                child: PButton {
                    objectName: "kit-gallery-menu-anchor"
                    label: "排序方式"
                    icon: "sort"
                    outlined: true
                    severity: PSeverity.Secondary
                    onPressed: {}
                }
                items: [
                    AppPopupMenuItem { value: "name"; label: "按名称"; icon: "sort_by_alpha"; selected: true },
                    AppPopupMenuItem { value: "date"; label: "按日期"; icon: "event" },
                    AppPopupMenuDivider { height: 9 },
                    AppPopupMenuItem { value: "off"; label: "不可用"; enabled: false },
                    AppPopupMenuItem { value: "delete"; label: "删除全部"; icon: "delete"; severity: PSeverity.Danger }
                ]
                onSelected: value => toasts.show("", "Chose " + value, undefined, PSeverity.Info, 3000)
            }
            AppAnchoredPopupMenu {
                label: "更多"
                child: AppPopupMenuIconTrigger { icon: "more_vert" }
                items: [ AppPopupMenuContent { options: ["A", "B", "C"]; selectedOption: "B"; optionLabel: v => "选项 " + v } ]
            }
        }

        SectionTitle { text: "Tags" }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.severityNames
                delegate: PTag {
                    required property string modelData
                    text: modelData
                    severity: modelData
                }
            }
            PTag { text: "rounded"; severity: "info"; rounded: true }
        }

        SectionTitle { text: "Progress" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.preferredWidth: 360
                spacing: 10
                PProgressBar { Layout.fillWidth: true; value: 30 }
                PProgressBar { Layout.fillWidth: true; value: 0.75; valueIsFraction: true; height: 20; showValue: true }
                PProgressBar { Layout.fillWidth: true; height: 8 }
            }
            PProgressSpinner { size: 24 }
            PProgressSpinner { size: 40; value: 65; strokeWidth: 3 }
        }

        SectionTitle { text: "Messages" }
        Repeater {
            model: root.severities
            delegate: PMessage {
                required property int index
                required property int modelData
                Layout.fillWidth: true
                severity: modelData
                text: root.severityNames[index] + ": 今日计划已完成 3 / 5 个小节。"
            }
        }

        SectionTitle { text: "Card and dialog" }
        RowLayout {
            spacing: 24
            PCard {
                Layout.preferredWidth: 320
                radius: 12
                title: PText { text: "学习计划"; font.pixelSize: 16; font.weight: Font.DemiBold }
                content: PText { text: "每天 20 个单词，预计 30 天完成。"; wrapMode: Text.WordWrap; width: 280 }
            }
            PDialog {
                availableWidth: 480
                header: "删除记录"
                content: PText { text: "确定要删除这条练习记录吗？此操作无法撤销。"; wrapMode: Text.WordWrap; width: 360 }
                footer: Row {
                    spacing: 8
                    PButton { label: "取消"; severity: PSeverity.Secondary; outlined: true; onPressed: {} }
                    PButton { label: "删除"; severity: PSeverity.Danger; onPressed: {} }
                }
                onClose: {}
            }
        }

        SectionTitle { text: "Empty state" }
        PEmptyState {
            Layout.preferredWidth: 420
            Layout.preferredHeight: 260
            icon: "cloud_off"
            message: "加载失败，请稍后再试"
            onRetry: {}
        }

        SectionTitle { text: "Splash" }
        RowLayout {
            spacing: 24
            PSplashStatic {
                Layout.preferredWidth: 380
                Layout.preferredHeight: 220
                windowWidth: 380
                messages: ["正在加载词库…"]
            }
            PSplashAnimated {
                Layout.preferredWidth: 380
                Layout.preferredHeight: 220
                windowWidth: 380
                messages: ["正在同步数据…", "即将完成…"]
                progress: 0.42
            }
        }
        SectionTitle { text: "Forms" }
        GalleryForms { Layout.fillWidth: true }

        SectionTitle { text: "Choices and sliders" }
        GalleryChoice { Layout.fillWidth: true }

        SectionTitle { text: "Data" }
        GalleryData { Layout.fillWidth: true }

        SectionTitle { text: "Cards, navigation and QR" }
        GalleryPanels { Layout.fillWidth: true }
    }

    PToast {
        objectName: "kit-gallery-toasts"
        anchors.fill: parent
        controller: toasts
    }
}
