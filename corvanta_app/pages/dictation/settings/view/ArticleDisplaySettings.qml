import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The display rows of an article section.
ColumnLayout {
    id: root

    property DictationSettingsTabsModel model
    readonly property var v: root.model ? root.model.values : ({})
    readonly property bool narrow: root.Window.width > 0 && root.Window.width < 600
    readonly property var rows: [
        ["common.shortcut.toggle.translation", "common.showing.translation.sentenceCompleted", "dictation_article_show_translation", "article-show-translation"],
        ["common.wrong.writing", "article.results.show.errorInputTime", "dictation_article_show_wrong_input", "article-show-wrong-input"],
        ["common.listen.original.area", "common.control.current.originalDisplay", "dictation_article_input_show_original", "article-input-show-original"],
        ["common.listen.translation.area", "common.control.current.translationDisplay", "dictation_article_input_show_translation", "article-input-show-translation"],
        ["common.images", "view.image.preview.focusingVocabularyImage", "dictation_article_show_image", "article-show-image"],
        ["common.line.entrance", "current.sentences.placed.sameLine", "dictation_article_single_line_input", "article-single-line-input"],
        ["common.paragraph.view", "common.combined.according.mergeParagraphs", "dictation_article_show_as_paragraph", "article-show-as-paragraph"],
        ["common.entrance.area", "common.showing.current.phraseWordArea", "dictation_article_show_input_area", "article-show-input-area"],
        ["common.first.letter.hint", "common.show.first.letterWordBox", "dictation_article_show_first_letter", "article-show-first-letter"],
        ["common.shortcut.toggle.progressTimer", "progress.and.timer.operations", "dictation_show_progress_timer", "article-show-progress-timer"]
    ]

    spacing: 8
    Repeater {
        model: root.rows
        delegate: SettingsDisplayOptionRow {
            required property var modelData
            objectName: modelData[3]
            label: UiTexts.tr(modelData[0])
            hint: modelData[1]
            // Unset single-line input shows as on in a narrow window.
            value: {
                const stored = root.v[modelData[2]]
                return stored === undefined || stored === null ? (modelData[2] === "dictation_article_single_line_input" && root.narrow)
                                                               : !!stored
            }
            onToggled: (on) => root.model.setPreference(modelData[2], on)
        }
    }
}
