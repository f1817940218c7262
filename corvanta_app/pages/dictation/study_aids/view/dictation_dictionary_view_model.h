/*
 * Gives QML one object to bind the dictionary tab and overlay to. Most getters return members that
 * refresh() fills together, which is why those properties share the changed() signal. The
 * dictionary object and the search text are looked up through the controller at each read. Input
 * goes the other way, through setController(), setSearchText() and the invokable actions.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvanta {

// A forward declaration is enough for the pointers here; turning one into a QObject pointer needs
// the full type, so dictionaryObject() is defined in the .cpp.
class DictationDictionaryController;
class DictationSessionController;

// What the dictionary tab and the overlay show, derived from the page's dictionary controller at
// each refresh: the shown result only while the field's term key is the result's.
class DictationDictionaryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The study controller the panel hands to its tabs.
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    // True in the study panel: the view follows the current word.
    Q_PROPERTY(bool followsCurrentWord MEMBER m_followsCurrentWord NOTIFY controllerChanged)
    Q_PROPERTY(QObject* dictionary READ dictionaryObject NOTIFY controllerChanged)
    Q_PROPERTY(bool noCurrentWord READ noCurrentWord NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(QString headword READ headword NOTIFY changed)
    Q_PROPERTY(QString definitions READ definitions NOTIFY changed)
    Q_PROPERTY(bool headwordPlaying READ headwordPlaying NOTIFY changed)
    Q_PROPERTY(bool headwordFavoriting READ headwordFavoriting NOTIFY changed)
    Q_PROPERTY(bool headwordFavorited READ headwordFavorited NOTIFY changed)
    Q_PROPERTY(QString emptyResultText READ emptyResultText NOTIFY changed)
    Q_PROPERTY(QVariantList similarWords READ similarWords NOTIFY changed)
    Q_PROPERTY(QString similarEmptyText READ similarEmptyText NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)

public:
    explicit DictationDictionaryViewModel(QObject* parent = nullptr);

    QObject* controller() const { return m_studyController; }
    // Null is accepted: it drops the connections and publishes the empty state.
    void setController(QObject* controller);
    QObject* dictionaryObject() const;
    bool noCurrentWord() const { return m_noCurrentWord; }
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    bool hasResult() const { return m_hasResult; }
    // Meaningful only while hasResult() is true; otherwise it may be the word of an earlier
    // result.
    QString headword() const { return m_headword; }
    // Holds the joined translations, or a translated placeholder when the result has none.
    QString definitions() const { return m_definitions; }
    bool headwordPlaying() const { return m_headwordPlaying; }
    bool headwordFavoriting() const { return m_headwordFavoriting; }
    bool headwordFavorited() const { return m_headwordFavorited; }
    QString emptyResultText() const { return m_emptyResultText; }
    // One map per word with the keys word, translation, playing, favoriting and favorited.
    QVariantList similarWords() const { return m_similarWords; }
    QString similarEmptyText() const { return m_similarEmptyText; }
    QString searchText() const;
    void setSearchText(const QString& text);

    // The selected tab is read only in here and no connection watches it, so QML can call this
    // after a switch of tab.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void playHeadword();
    Q_INVOKABLE void favoriteHeadword();
    // The index is zero-based and refers to similarWords.
    Q_INVOKABLE void playSimilar(int index);
    Q_INVOKABLE void favoriteSimilar(int index);

    DictationDictionaryController* dictionary() const;

Q_SIGNALS:
    void controllerChanged();
    void changed();

private:
    DictationSessionController* session() const;

    // Becomes null by itself when the controller is destroyed, so session() then returns null
    // instead of following a dangling pointer.
    QPointer<QObject> m_studyController;
    // Kept so that setController() can cut exactly this link when the controller is replaced.
    QMetaObject::Connection m_revisionConnection;
    QMetaObject::Connection m_wordConnection;
    bool m_followsCurrentWord = true;
    // True until a refresh finds a word, so the view starts in its empty state.
    bool m_noCurrentWord = true;
    bool m_loading = false;
    QString m_errorText;
    bool m_hasResult = false;
    QString m_headword;
    QString m_definitions;
    // Has no property of its own; favoriteHeadword() uses it to tell translations from the
    // placeholder.
    bool m_definitionsAvailable = false;
    bool m_headwordPlaying = false;
    bool m_headwordFavoriting = false;
    bool m_headwordFavorited = false;
    QString m_emptyResultText;
    QVariantList m_similarWords;
    QString m_similarEmptyText;
};

}  // namespace corvanta
