#pragma once

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_persistence_controller.h"
#include "personal_vocabulary_editor_page_requests.h"
#include "personal_vocabulary_editor_view_rules.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

#include "app_anchored_popup_menu_controller.h"
#include "p_text_controller.h"

namespace corvanta {

class AppRouter;

// The editor page's state: it owns the controller made from the page's request, hands it the
// app's dialogs and the page's popups, cancels its running work on every announced navigation
// and disposes of it with the page. The views read the controller through it and act only
// through its operations.
class PersonalVocabularyEditorPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page's route key: the request is taken under it.
    Q_PROPERTY(QString pageKey READ pageKey WRITE setPageKey NOTIFY readyChanged)
    // The page item: dialogs open over it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY readyChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    // The window's width: narrow below 600.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(bool narrow READ isNarrow NOTIFY windowWidthChanged)
    // Raised on every notification of the controller; the views redraw on it.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY unsavedChangesChanged)
    Q_PROPERTY(bool isGeneratingAllAudio READ isGeneratingAllAudio NOTIFY changed)
    Q_PROPERTY(bool isExitPromptOpen READ isExitPromptOpen NOTIFY changed)
    Q_PROPERTY(bool isChapterImportMode READ isChapterImportMode NOTIFY readyChanged)
    Q_PROPERTY(bool isSectionImportMode READ isSectionImportMode NOTIFY readyChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    // The title opens the rename dialog, except while a new chapter is imported.
    Q_PROPERTY(bool titleTappable READ titleTappable NOTIFY readyChanged)
    Q_PROPERTY(QString titleActionLabel READ titleActionLabel NOTIFY readyChanged)
    Q_PROPERTY(QString wordSearchQuery READ wordSearchQuery NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    // A PersonalVocabularyEditorMainContent value: 0 empty, 1 no results, 2 flat list, 3 sections.
    Q_PROPERTY(int mainContent READ mainContent NOTIFY changed)
    Q_PROPERTY(bool showsTableHeader READ showsTableHeader NOTIFY changed)
    Q_PROPERTY(qint64 audioGenerationCompleted READ audioGenerationCompleted NOTIFY changed)
    Q_PROPERTY(qint64 audioGenerationTotal READ audioGenerationTotal NOTIFY changed)
    Q_PROPERTY(qint64 audioProgressDone READ audioProgressDone NOTIFY changed)
    Q_PROPERTY(int audioPercent READ audioPercent NOTIFY changed)
    Q_PROPERTY(QString languageId READ languageId NOTIFY changed)
    Q_PROPERTY(QString languageLabel READ languageLabel NOTIFY changed)
    Q_PROPERTY(QString speakerSummary READ speakerSummary NOTIFY changed)
    Q_PROPERTY(QString sectionSizeText READ sectionSizeText WRITE setSectionSizeText NOTIFY changed)
    Q_PROPERTY(int importSectionCount READ importSectionCount NOTIFY changed)
    Q_PROPERTY(double audioPopupWidth READ audioPopupWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(tessera::PTextController* wordSearchController READ wordSearchController CONSTANT)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* splitPopupController READ
                   splitPopupController CONSTANT)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* wordCreationPopupController READ
                   wordCreationPopupController CONSTANT)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* addWordMenuController READ
                   addWordMenuController CONSTANT)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* audioGenerationPopupController READ
                   audioGenerationPopupController CONSTANT)

public:
    explicit PersonalVocabularyEditorPageState(QObject* parent = nullptr);
    ~PersonalVocabularyEditorPageState() override;

    QString pageKey() const { return m_pageKey; }
    void setPageKey(const QString& key);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    bool isReady() const { return m_controller != nullptr; }
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool isNarrow() const { return m_windowWidth < 600; }
    int revision() const { return m_revision; }

    bool hasUnsavedChanges() const;
    bool isGeneratingAllAudio() const;
    bool isExitPromptOpen() const;
    bool isChapterImportMode() const;
    bool isSectionImportMode() const;
    QString titleText() const;
    bool titleTappable() const { return isReady() && !isChapterImportMode(); }
    QString titleActionLabel() const;
    QString wordSearchQuery() const;
    int rowCount() const;
    int visibleCount() const { return static_cast<int>(m_visible.size()); }
    int mainContent() const;
    bool showsTableHeader() const;
    qint64 audioGenerationCompleted() const;
    qint64 audioGenerationTotal() const;
    qint64 audioProgressDone() const;
    int audioPercent() const;
    QString languageId() const;
    QString languageLabel() const;
    QString speakerSummary() const;
    QString sectionSizeText() const;
    void setSectionSizeText(const QString& text);
    int importSectionCount() const;
    double audioPopupWidth() const {
        return PersonalVocabularyEditorController::audioGenerationPopupWidth(m_windowWidth);
    }
    tessera::PTextController* wordSearchController() const { return m_wordSearch; }
    tessera::AppAnchoredPopupMenuController* splitPopupController() const { return m_split; }
    tessera::AppAnchoredPopupMenuController* wordCreationPopupController() const {
        return m_wordCreation;
    }
    tessera::AppAnchoredPopupMenuController* addWordMenuController() const { return m_addWord; }
    tessera::AppAnchoredPopupMenuController* audioGenerationPopupController() const {
        return m_audioPopup;
    }

    PersonalVocabularyEditorController* controller() const { return m_controller.get(); }

    // Whether the flat list of this width draws fixed 40 px table rows.
    Q_INVOKABLE bool usesFixedRows(double listWidth) const {
        return personalVocabularyEditorUsesFixedRows(listWidth, !isNarrow());
    }
    Q_INVOKABLE int flatListCacheBuffer(double listWidth) const {
        return usesFixedRows(listWidth) ? kPersonalVocabularyEditorFixedRowsCacheBuffer
                                        : kPersonalVocabularyEditorSizedRowsCacheBuffer;
    }
    // The index into the rows of visible entry `position`, -1 out of range.
    Q_INVOKABLE int visibleIndexAt(int position) const;
    // One row as the views draw it: rowId, word, trans, phonetic, hasWord, hasAudio,
    // translating, generating, playing, speakerName, speakerLabel. Empty out of range.
    Q_INVOKABLE QVariantMap row(int index);
    Q_INVOKABLE tessera::PTextController* wordTextController(qint64 rowId);
    Q_INVOKABLE tessera::PTextController* translationTextController(qint64 rowId);
    Q_INVOKABLE tessera::PTextController* phoneticTextController(qint64 rowId);
    // The speech languages in table order, as {id, label}.
    Q_INVOKABLE QVariantList languages() const;
    // Two columns of the language grid: table positions 0, 2, … and 1, 3, …
    Q_INVOKABLE QVariantList languageColumn(int column) const;
    Q_INVOKABLE int languageGridRows() const;
    // The voices of the current language, as {name, label, selected}.
    Q_INVOKABLE QVariantList speakers() const;
    // {name, label, totalWords, wordsWithAudio, percent} of one import section.
    Q_INVOKABLE QVariantMap importSection(int index) const;

    Q_INVOKABLE void setWordSearchQuery(const QString& text);
    Q_INVOKABLE void clearWordSearchQuery();
    Q_INVOKABLE void changeLanguage(const QString& languageId);
    // Whether the voice is selected afterwards.
    Q_INVOKABLE bool setSpeakerSelected(const QString& speakerName, bool selected);
    Q_INVOKABLE void setSpeakerForRow(int index, const QString& speakerName);
    Q_INVOKABLE void setImportSectionName(int index, const QString& name);
    Q_INVOKABLE void handleWordCreationAction(const QString& value);
    // Opens the audio popup when a row has a word, else warns.
    Q_INVOKABLE void openAudioGeneration();
    Q_INVOKABLE void generateAllAudio();
    Q_INVOKABLE void generateAudio(int index, qint64 rowId);
    Q_INVOKABLE void playWordAudioAt(qint64 rowId);
    Q_INVOKABLE void translateWord(int index, qint64 rowId, const QString& sourceId,
                                   const QString& targetId);
    Q_INVOKABLE QString translationTargetLanguageId() const;
    Q_INVOKABLE void confirmRemoveWordAt(int index);
    // sectionRemoved(index) follows when the learner confirmed and the section went.
    Q_INVOKABLE void confirmRemoveImportSectionAt(int index);
    Q_INVOKABLE void splitChapterWords();
    Q_INVOKABLE void showRenameSectionDialog();
    Q_INVOKABLE void saveWords();
    Q_INVOKABLE void requestExit();
    // A pop the page's guard refused (back key, Escape, the mouse's back button).
    Q_INVOKABLE void popInvoked();
    Q_INVOKABLE void cancelPageOperations();

Q_SIGNALS:
    void readyChanged();
    void windowWidthChanged();
    void changed();
    void unsavedChangesChanged();
    void focusRowRequested(qint64 rowId);
    void sectionRemoved(int index);
    // The page asked to close (also without a router); true after a save.
    void closeRequested(bool saved);

private:
    using RowTextController = tessera::PTextController* (
        PersonalVocabularyEditorWordEditingController::*)(qint64, const QString&);

    void build();
    // The row's field text controller, made with the stored text of that field.
    tessera::PTextController* rowTextController(qint64 rowId, RowTextController made,
                                                QString PersonalWord::*field);
    void connectSession(AppRouter* router);
    void handleControllerChanged();
    void closePage(bool saved);
    PersonalVocabularyEditorBodyInput bodyInput() const;

    QString m_pageKey;
    QPointer<QQuickItem> m_view;
    double m_windowWidth = 1280;
    int m_revision = 0;
    std::unique_ptr<PersonalVocabularyEditorController> m_controller;
    std::vector<int> m_visible;
    quint64 m_navigationListener = 0;
    bool m_closed = false;
    tessera::PTextController* m_wordSearch = nullptr;
    tessera::AppAnchoredPopupMenuController* m_split = nullptr;
    tessera::AppAnchoredPopupMenuController* m_wordCreation = nullptr;
    tessera::AppAnchoredPopupMenuController* m_addWord = nullptr;
    tessera::AppAnchoredPopupMenuController* m_audioPopup = nullptr;
};

}  // namespace corvanta
