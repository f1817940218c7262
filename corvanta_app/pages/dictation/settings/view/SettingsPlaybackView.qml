import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The playback tab: read-aloud, accent, speed, plays and repeats, background music.
SettingsBody {
    id: root

    property DictationSettingsTabsModel model
    property var music: null
    readonly property var v: root.model ? root.model.values : ({})
    readonly property bool musicAvailable: root.music !== null && root.music !== undefined
    property int musicRevision: 0

    Connections {
        target: root.musicAvailable ? root.music : null
        ignoreUnknownSignals: true
        function onChanged() { root.musicRevision++ }
    }

    SettingsCard {
        Layout.fillWidth: true
        SettingsToggleRow {
            objectName: "dictation-read-translation-audio-switch"
            label: UiTexts.tr("dictation.translation.readAloud")
            value: !!root.v.dictation_read_translation_audio_enabled
            onToggled: (on) => root.model.setPreference("dictation_read_translation_audio_enabled", on)
        }
        SettingsDropdownRow {
            objectName: "dictation-audio-accent"
            label: UiTexts.tr("common.pronounce.accusation")
            value: root.v.dictation_audio_accent
            options: ["en-GB", "en-US", "mixed"]
            optionLabel: function(option) { return UiTexts.tr(DictationSettingsPanelRules.accentLabelKey(option)) }
            onChosen: (accent) => root.model.chooseAccent(accent)
        }
        ColumnLayout {
            Layout.fillWidth: true
            RowLayout {
                PText { text: UiTexts.tr("common.playback.speed"); color: ThemeController.design.textPrimary; Layout.fillWidth: true }
                PText { text: DictationSettingsPanelRules.speedText(root.v.dictation_playback_speed || 1); color: ThemeController.design.textMuted }
            }
            PSlider {
                objectName: "dictation-playback-speed-slider"
                Layout.fillWidth: true
                min: 0
                max: 8
                stops: [0, 1, 2, 3, 4, 5, 6, 7, 8]
                stopLabels: ["0.5", "0.8", "1.0", "1.2", "1.4", "1.6", "2.0", "2.5", "3.0"]
                value: DictationSettingsPanelRules.nearestSpeedStop(root.v.dictation_playback_speed || 1)
                onChanged: (stop) => root.model.chooseSpeedStop(Math.round(stop))
            }
        }
    }
    SettingsCard {
        Layout.fillWidth: true
        SettingsStepper {
            objectName: "dictation-translation-audio-delay-control"
            visible: !!root.v.dictation_read_translation_audio_enabled
            label: UiTexts.tr("dictation.translation.readAloudDelay")
            unit: UiTexts.tr("dictation.translation.readAloudAfter")
            value: root.v.dictation_read_translation_audio_delay_seconds || 1
            onNumberChanged: (n) => root.model.setPreference("dictation_read_translation_audio_delay_seconds", n)
        }
        SettingsStepper {
            label: UiTexts.tr("common.number.times.played")
            unit: UiTexts.tr("common.unit.time")
            value: root.v.dictation_audio_repeat_count || 1
            onNumberChanged: (n) => root.model.setPreference("dictation_audio_repeat_count", n)
        }
        SettingsStepper {
            label: UiTexts.tr("common.playback.interval")
            unit: UiTexts.tr("common.unit.second")
            value: root.v.dictation_audio_repeat_interval_seconds || 1
            onNumberChanged: (n) => root.model.setPreference("dictation_audio_repeat_interval_seconds", n)
        }
        SettingsStepper {
            objectName: "dictation-practice-repeat-count-control"
            label: UiTexts.tr("common.number.practice.sessions")
            unit: UiTexts.tr("common.unit.time")
            value: root.v.dictation_practice_repeat_count || 1
            onNumberChanged: (n) => root.model.setPreference("dictation_practice_repeat_count", n)
        }
    }
    SettingsCard {
        objectName: "dictation-background-music-card"
        Layout.fillWidth: true
        SettingsToggleRow {
            objectName: "dictation-background-music-switch"
            label: UiTexts.tr("dictation.backgroundMusic.playback")
            disabled: !root.musicAvailable
            value: (root.musicRevision, root.musicAvailable && !!root.music.enabled)
            onToggled: (on) => { root.model.refreshRequested(); root.music.setEnabled(on) }
        }
        SettingsDropdownRow {
            objectName: "dictation-background-music-selection"
            label: UiTexts.tr("dictation.backgroundMusic.selection")
            replacement: Component { BackgroundMusicDropdown { music: root.music } }
        }
        SettingsWarningCallout {
            visible: (root.musicRevision, root.musicAvailable && !!root.music.error)
            message: UiTexts.tr("audio.play.failure")
            Layout.fillWidth: true
        }
        PSlider {
            objectName: "dictation-background-music-volume-slider"
            visible: (root.musicRevision, root.musicAvailable && !!root.music.enabled)
            Layout.fillWidth: true
            min: 0
            max: 50
            stops: [0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50]
            stopLabels: ["0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"]
            value: (root.musicRevision, root.musicAvailable
                    ? DictationSettingsPanelRules.volumeStop(root.music.volume) : 0)
            onChanged: (percent) => root.music.setVolumePercent(Math.round(percent))
        }
    }
}
