#pragma once

#include <QVariantMap>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "models/word_data.h"

namespace corvanta {

class DictationWrongWordsController;

// The summary tab over the summary controller: the rows of the open section's pass, rebuilt on
// every recorded answer and every controller change, with the table's texts and marks. A new
// section, or a new controller, starts from reset filters.
class DictationWrongWordsSummaryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool sectionLoaded READ sectionLoaded NOTIFY changed)
    Q_PROPERTY(QString sectionKey READ sectionKey NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QStringList visibleColumns READ visibleColumns NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    // 0 clear, 1 mixed, 2 checked.
    Q_PROPERTY(int selectAllState READ selectAllState NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool onlyWrong READ onlyWrong NOTIFY changed)
    Q_PROPERTY(bool newestFirst READ newestFirst NOTIFY changed)
    Q_PROPERTY(bool favoriteBusy READ favoriteBusy NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)

public:
    explicit DictationWrongWordsSummaryModel(QObject* parent = nullptr);

    QObject* controller() const;
    void setController(QObject* controller);

    bool sectionLoaded() const { return m_sectionLoaded; }
    QString sectionKey() const { return m_sectionKey; }
    QVariantList rows() const;
    QStringList visibleColumns() const;
    QString counterText() const;
    int selectAllState() const;
    int visibleCount() const { return static_cast<int>(m_visible.size()); }
    QString emptyText() const;
    bool onlyWrong() const;
    bool newestFirst() const;
    bool favoriteBusy() const;
    int page() const;
    int pageSize() const;
    int pageCount() const;

    Q_INVOKABLE void toggleOnlyWrong();
    Q_INVOKABLE void setOnlyWrong(bool value);
    Q_INVOKABLE void toggleOrder();
    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void toggleRow(const QString& key, bool selected);
    Q_INVOKABLE void toggleColumn(const QString& column);
    Q_INVOKABLE void favoriteSelected();
    Q_INVOKABLE void favoriteRow(const QString& key);
    Q_INVOKABLE void playRow(const QString& key);
    Q_INVOKABLE void jumpToRow(const QString& key);
    Q_INVOKABLE void setTranslation(const QString& key, const QString& text);
    // The translation popup's languages for a row: {sourceLanguage, targetLanguage}, the word's
    // own language and the default target.
    Q_INVOKABLE QVariantMap translationLanguagesFor(const QString& key) const;
    // Translates the row with the popup's selection.
    Q_INVOKABLE void translateRow(const QString& key, const QVariant& selection);
    Q_INVOKABLE void changePage(int page, int size);

    // The typed text as the answer cells mark it, in runs of "text" and "wrong" (no letter there
    // in the word, another letter ignoring case, or an answer that stops short of the word).
    static QVariantList markedInput(const QString& word, const QString& input);

Q_SIGNALS:
    void controllerChanged();
    void changed();

private:
    void rebuild();
    void startFresh(bool notify);
    const WordData* rowFor(const QString& key) const;

    QPointer<DictationWrongWordsController> m_controller;
    QMetaObject::Connection m_revision;
    QMetaObject::Connection m_playing;
    QMetaObject::Connection m_review;
    bool m_sectionLoaded = false;
    QString m_sectionKey;
    bool m_shown = false;
    bool m_rowsShownOnce = false;
    QList<WordData> m_rows;
    QList<WordData> m_practiced;
    QList<WordData> m_visible;
    QList<WordData> m_page;
};

}  // namespace corvanta
