import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The mode tab: practice mode, range, recitation, elimination, listen-only rules, wrong-answer
// replay, shuffle and the start word.
SettingsBody {
    id: root

    property DictationSettingsTabsModel model
    readonly property var v: root.model ? root.model.values : ({})
    readonly property bool listenOnly: !!root.v.listenOnly
    // Made behind the panel's fade-in, each card is a step of the tab's incubation of its own: the
    // tab in one piece was one step, about 9 ms, in the turn of a frame. Shown once whole.
    property bool madeOverFrames: false
    readonly property bool whole: choicesCard.status === Loader.Ready
                                  && listenOnlyCard.status === Loader.Ready
                                  && wrongAnswerCard.status === Loader.Ready
                                  && orderCard.status === Loader.Ready

    Loader {
        id: choicesCard
        asynchronous: root.madeOverFrames
        Layout.fillWidth: true
        sourceComponent: SettingsCard {
            SettingsSelectButtonRow {
                objectName: "dictation-practice-mode-select"
                label: UiTexts.tr("dictation.practice.mode")
                value: root.v.mode
                options: ["focus", "list", "listen"]
                optionLabel: function(o) { return UiTexts.tr("dictation.mode." + o) }
                onChosen: (o) => root.model.chooseMode(o)
            }
            SettingsSelectButtonRow {
                objectName: "dictation-vocabulary-range-select"
                label: (root.v.rangeCount === undefined || root.v.rangeCount < 0)
                       ? UiTexts.tr("dictation.vocabulary.tab")
                       : UiTexts.tr("common.label.count", [UiTexts.tr("dictation.vocabulary.tab"),
                                                           String(root.v.rangeCount)])
                value: root.v.range
                options: ["all", "wrong"]
                optionLabel: function(o) { return UiTexts.tr("dictation.range." + o) }
                onChosen: (o) => root.model.chooseRange(o)
            }
            SettingsToggleRow {
                objectName: "dictation-recitation-switch"
                label: UiTexts.tr("dictation.recitation.mode")
                value: !!root.v.dictation_recitation_mode_enabled
                disabled: root.listenOnly
                onToggled: (on) => root.model.setPreference("dictation_recitation_mode_enabled", on)
            }
            ColumnLayout {
                visible: !!root.v.wrongWordMode
                Layout.fillWidth: true
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    PText { text: UiTexts.tr("common.correct"); color: ThemeController.design.textPrimary }
                    SettingsNumberField {
                        objectName: "dictation-wrong-word-elimination-count"
                        value: root.v.dictation_wrong_word_correct_count || 1
                        onNumberChanged: (n) => root.model.setPreference("dictation_wrong_word_correct_count", n)
                    }
                    PText {
                        text: UiTexts.tr("common.extinction.later")
                        elide: Text.ElideRight
                        color: ThemeController.design.textPrimary
                        Layout.fillWidth: true
                    }
                    PInputSwitch {
                        objectName: "dictation-wrong-word-elimination-switch"
                        value: !!root.v.dictation_wrong_word_auto_eliminate_enabled
                        onChanged: (on) => root.model.setPreference("dictation_wrong_word_auto_eliminate_enabled", on)
                    }
                }
                PText {
                    visible: !!root.v.dictation_wrong_word_auto_eliminate_enabled
                    text: UiTexts.tr("common.wrong.word.autoEliminateWarning", [root.v.dictation_wrong_word_correct_count || 1])
                    color: ThemeController.design.textMuted
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }
    Loader {
        id: listenOnlyCard
        visible: root.listenOnly
        asynchronous: root.madeOverFrames
        Layout.fillWidth: true
        sourceComponent: SettingsCard {
            objectName: "dictation-listen-only-playback-card"
            SettingsToggleRow {
                objectName: "dictation-listen-only-section-loop-switch"
                label: UiTexts.tr("dictation.listen.sectionLoop")
                value: !!root.v.listenOnlySectionLoop
                onToggled: (on) => root.model.setListenOnlySectionLoop(on)
            }
            SettingsToggleRow {
                objectName: "dictation-listen-only-auto-advance-switch"
                label: UiTexts.tr("dictation.listen.autoAdvance")
                value: !!root.v.listenOnlyAutoAdvance
                onToggled: (on) => root.model.setListenOnlyAutoAdvance(on)
            }
        }
    }
    Loader {
        id: wrongAnswerCard
        visible: root.v.activeMode === "focus" && !root.listenOnly
        asynchronous: root.madeOverFrames
        Layout.fillWidth: true
        sourceComponent: SettingsCard {
            objectName: "dictation-focus-wrong-answer-card"
            SettingsToggleWithNumberRow {
                objectName: "dictation-wrong-review-switch"
                label: UiTexts.tr("dictation.settings.focus.wrongWordReview.label")
                detail: UiTexts.tr("common.show")
                unit: UiTexts.tr("common.unit.second")
                enabledValue: !!root.v.dictation_play_wrong_review_enabled
                number: root.v.dictation_play_wrong_review_duration || 1
                onToggled: (on) => root.model.setPreference("dictation_play_wrong_review_enabled", on)
                onNumberEdited: (n) => root.model.setPreference("dictation_play_wrong_review_duration", n)
            }
            SettingsToggleWithNumberRow {
                objectName: "dictation-wrong-loop-switch"
                label: UiTexts.tr("error.loop")
                detail: UiTexts.tr("common.interval")
                unit: UiTexts.tr("common.unit.second")
                enabledValue: !!root.v.dictation_play_wrong_loop_enabled
                number: root.v.dictation_play_wrong_loop_interval || 1
                onToggled: (on) => root.model.setPreference("dictation_play_wrong_loop_enabled", on)
                onNumberEdited: (n) => root.model.setPreference("dictation_play_wrong_loop_interval", n)
            }
            SettingsToggleRow {
                objectName: "dictation-hide-review-hint-switch"
                label: UiTexts.tr("dictation.settings.focus.hideReviewHint")
                value: !!root.v.dictation_hide_review_hint
                onToggled: (on) => root.model.setPreference("dictation_hide_review_hint", on)
            }
            RowLayout {
                Layout.fillWidth: true
                PIcon { glyph: "info"; size: 14; color: ThemeController.design.textMuted }
                PText {
                    text: UiTexts.tr("common.wrong.word.loopNextRule")
                    color: ThemeController.design.textMuted
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }
    Loader {
        id: orderCard
        asynchronous: root.madeOverFrames
        Layout.fillWidth: true
        sourceComponent: SettingsCard {
            SettingsToggleRow {
                objectName: "dictation-shuffle-switch"
                label: UiTexts.tr("common.disorder.playing")
                value: !!root.v.dictation_shuffle_playback_enabled
                onToggled: (on) => root.model.setShuffle(on)
            }
            WordSelectorRow { model: root.model }
        }
    }
}
