import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.Profile

// The cache destination: the word-audio and the image cache, each with its size and a button
// that empties it after a confirmation.
Rectangle {
    id: page
    objectName: "cache-management-page"

    color: AppDesignTheme.canvas

    CacheManagementPageState {
        id: caches
        contextItem: page
    }
    Component.onCompleted: caches.measure()

    AppStartupLoadingPage {
        anchors.fill: parent
        visible: caches.firstMeasurement
        message: "loading.page.data"
    }

    component CacheCard: Rectangle {
        id: card
        property string icon: ""
        property string title: ""
        property string description: ""
        property string sizeText: ""
        property string sizeKey: ""
        property string clearKey: ""
        property bool canClear: false
        signal clearRequested()

        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 40
        radius: 16
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        ColumnLayout {
            id: cardColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 10
            RowLayout {
                spacing: 12
                Rectangle {
                    implicitWidth: 48
                    implicitHeight: 48
                    radius: 12
                    color: AppDesignTheme.primarySoft
                    PIcon { anchors.centerIn: parent; glyph: card.icon; size: 24; color: AppDesignTheme.primary }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: card.title
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s17
                        font.bold: true
                    }
                    Text {
                        objectName: card.sizeKey
                        textFormat: Text.PlainText
                        text: card.sizeText
                        color: AppDesignTheme.textMuted
                        font.pixelSize: AppFontSizes.s14
                    }
                }
                PProgressSpinner { visible: caches.measuring || caches.clearing; size: 18 }
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.description
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s14
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                visible: caches.errorText !== ""
                textFormat: Text.PlainText
                text: caches.errorText
                color: AppDesignTheme.danger
                font.pixelSize: AppFontSizes.s13
                wrapMode: Text.Wrap
            }
            RowLayout {
                spacing: 8
                PButton {
                    objectName: card.clearKey
                    label: UiTexts.tr("common.empty.cache")
                    icon: "delete_outline"
                    severity: PSeverity.Danger
                    disabled: !card.canClear
                    onPressed: card.clearRequested()
                }
                PButton {
                    visible: caches.errorText !== ""
                    label: UiTexts.tr("common.repeated.statistics")
                    onPressed: caches.measure()
                }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        visible: !caches.firstMeasurement
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            width: Math.min(760, page.width - 40)
            x: (page.width - width) / 2
            y: 24
            spacing: 16
            SettingsPageHeaderCard {
                Layout.fillWidth: true
                icon: "cleaning_services"
                title: UiTexts.tr("cache.management")
                subtitle: UiTexts.tr("common.clean.up.storageCleanup")
            }
            CacheCard {
                icon: "audio_file"
                title: UiTexts.tr("audioCache.label")
                description: UiTexts.tr("cache.reduce.recurring.downloadsTrafficLearning")
                sizeText: caches.audioSizeText
                sizeKey: "audio-cache-size"
                clearKey: "clear-audio-cache"
                canClear: caches.canClearAudio
                onClearRequested: caches.clearAudioCache()
            }
            CacheCard {
                icon: "image"
                title: UiTexts.tr("common.photo.cache")
                description: UiTexts.tr("cache.word.image.imageCache")
                sizeText: caches.imageSizeText
                sizeKey: "image-cache-size"
                clearKey: "clear-image-cache"
                canClear: caches.canClearImages
                onClearRequested: caches.clearImageCache()
            }
        }
    }
}
