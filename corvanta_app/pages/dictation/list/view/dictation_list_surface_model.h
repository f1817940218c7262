#pragma once

#include "pages/dictation/list/list_auto_scroll.h"
#include "pages/dictation/list/list_row_heights.h"
#include "pages/dictation/list/list_view_state.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QSizeF>

namespace corvanta {

class DictationSessionController;
struct WordData;

// The rows of list mode's revealed window for the list surface, each with its height given
// from text layout, its status and its answer; plus the calls the surface makes into the
// session and the auto-scroll check.
class DictationListSurfaceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY layoutChanged)
    Q_PROPERTY(double maxWidth READ maxWidth WRITE setMaxWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool keyboardVisible MEMBER m_keyboardVisible NOTIFY layoutChanged)

    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(double rowWidth READ rowWidth NOTIFY layoutChanged)
    Q_PROPERTY(double cellFontSize READ cellFontSize NOTIFY layoutChanged)
    Q_PROPERTY(int contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool hasWords READ hasWords NOTIFY changed)
    Q_PROPERTY(bool listenOnly READ listenOnly NOTIFY changed)
    Q_PROPERTY(bool showOriginal READ showOriginal NOTIFY changed)
    Q_PROPERTY(bool showTranslation READ showTranslation NOTIFY changed)
    Q_PROPERTY(bool showErrorCompare READ showErrorCompare NOTIFY changed)
    Q_PROPERTY(int editorIndex READ editorIndex NOTIFY changed)
    Q_PROPERTY(QString editorWord READ editorWord NOTIFY changed)
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY fieldTextChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused NOTIFY fieldFocusedChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hintChanged)
    Q_PROPERTY(double estimatedInputAreaWidth READ estimatedInputAreaWidth NOTIFY layoutChanged)
    Q_PROPERTY(QSizeF activeInputSize READ activeInputSize NOTIFY activeInputSizeChanged)

public:
    enum Role {
        RowIndexRole = Qt::UserRole + 1,
        WordRole,
        TranslationRole,
        AnswerRole,
        ActiveRole,
        LiveRole,
        PlayingRole,
        StatusIconRole,
        StatusToneRole,
        StatusPlayingRole,
        ShowWrongAnswerRole,
        RowHeightRole,
        ReferenceDimmedRole,
    };
    enum StatusIcon { IconAudio, IconCorrect, IconWrong };
    Q_ENUM(StatusIcon)
    enum StatusTone { ToneNeutral, ToneCorrect, ToneWrong, TonePreviewing };
    Q_ENUM(StatusTone)

    explicit DictationListSurfaceModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* session() const;
    void setSession(QObject* session);
    double screenWidth() const { return m_view.screenWidth; }
    void setScreenWidth(double width);
    double maxWidth() const { return m_view.maxWidth.value_or(-1); }
    void setMaxWidth(double width);

    bool compact() const { return m_view.compact(); }
    double rowWidth() const { return m_view.rowWidth(); }
    double cellFontSize() const { return m_view.cellFontSize(); }
    int contentHeight() const { return m_view.contentHeight(); }
    bool hasWords() const { return m_view.wordCount > 0; }
    bool listenOnly() const;
    bool showOriginal() const { return m_settings.showOriginal; }
    bool showTranslation() const { return m_settings.showTranslation; }
    bool showErrorCompare() const { return m_settings.showErrorCompare; }
    int editorIndex() const;
    QString editorWord() const;
    QString fieldText() const;
    bool fieldFocused() const;
    QString hintText() const;
    double estimatedInputAreaWidth() const;
    QSizeF activeInputSize() const;

    // The live field.
    Q_INVOKABLE void fieldEdited(const QString& text);
    Q_INVOKABLE void fieldSubmitted();
    Q_INVOKABLE void fieldTapped();
    Q_INVOKABLE void setFieldFocused(bool focused);
    Q_INVOKABLE void focusInteraction();
    // The anchor box of the active row was laid out at this size.
    Q_INVOKABLE void setActiveInputSize(double width, double height);
    // Rows.
    Q_INVOKABLE void activeCellTapped(int row);
    Q_INVOKABLE void savedInputTapped(int row);
    Q_INVOKABLE void statusTapped(int row);
    Q_INVOKABLE void referenceTapped();
    // Presses on answer areas while the learner types move the field without losing focus.
    Q_INVOKABLE void pointerDown(int row, int pointerId, bool switchEditor);
    Q_INVOKABLE void pointerReleased(int pointerId);
    // A press outside the surface: whether the field should give up its focus.
    Q_INVOKABLE bool shouldUnfocusOnTapOutside(int pointerId) const;
    Q_INVOKABLE bool pointerHeld() const { return m_held; }
    // The auto-scroll check of one frame: the offset to animate to, or NaN.
    Q_INVOKABLE double scrollCheck(double offset, double viewportHeight, double maxExtent,
                                   bool scrolling, bool measured, double measuredTop,
                                   double measuredBottom);
    Q_INVOKABLE void scrollAnimationFinished() { m_scroll.animationFinished(); }
    Q_INVOKABLE void requestFocusedScroll();
    Q_INVOKABLE double rowTop(int position) const;
    Q_INVOKABLE void refresh();

    int heightMeasurements() const { return m_heights.measurements(); }
    int heightCacheSize() const { return m_heights.size(); }

Q_SIGNALS:
    void sessionChanged();
    void layoutChanged();
    void changed();
    void fieldTextChanged();
    void fieldFocusedChanged();
    void hintChanged();
    void activeInputSizeChanged();
    // The live field takes the focus (a saved answer was tapped with the pointer not held).
    void focusRequested();
    void focusReleased();
    // A focused scroll was asked for; the surface runs a check after the frame.
    void scrollRequested();

private:
    void connectSession();
    void readSession();
    void updateLiveRow();
    int rowOf(int position) const;
    QString inputTextForRow(int row) const;
    ListRowStatus statusForRow(int row) const;
    double heightForRow(int row);
    const WordData* wordAt(int row) const;

    QPointer<DictationSessionController> m_session;
    QList<QMetaObject::Connection> m_connections;
    ListViewState m_view;
    ListSurfaceSettings m_settings;
    bool m_keyboardVisible = false;
    ListRowHeightCache m_heights;
    ListAutoScroll m_scroll;
    QSet<int> m_heldPointers;
    bool m_held = false;
    int m_shownFirst = 0;
    int m_shownCount = 0;
};

}  // namespace corvanta
