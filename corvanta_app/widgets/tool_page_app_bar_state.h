#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <memory>

#include "services/utils/timers.h"
#include "p_text_controller.h"

namespace corvanta {

// The search settings of a tool page bar. `onChanged`, `onSubmitted` and `onClear` are the
// handlers of `changed`, `submitted` and `clear`; `key` names the box around the field and
// `fieldKey` the field itself. `height` and the two flags are set by callers but not read.
class ToolPageSearchConfig : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessera::PTextController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(QString hintText MEMBER m_hintText NOTIFY configChanged)
    Q_PROPERTY(QString key MEMBER m_key NOTIFY configChanged)
    Q_PROPERTY(QString fieldKey MEMBER m_fieldKey NOTIFY configChanged)
    Q_PROPERTY(double height MEMBER m_height NOTIFY configChanged)
    Q_PROPERTY(bool autofocus MEMBER m_autofocus NOTIFY configChanged)
    Q_PROPERTY(bool showShadow MEMBER m_showShadow NOTIFY configChanged)
    // The key of the box: `key`, else `fieldKey`.
    Q_PROPERTY(QString boxKey READ boxKey NOTIFY configChanged)

public:
    using QObject::QObject;

    tessera::PTextController* controller() const { return m_controller; }
    void setController(tessera::PTextController* controller);
    QString text() const { return m_controller ? m_controller->text() : QString(); }
    QString boxKey() const { return m_key.isEmpty() ? m_fieldKey : m_key; }

Q_SIGNALS:
    void controllerChanged();
    void configChanged();
    void changed(const QString& text);
    void submitted(const QString& text);
    void clear();

private:
    QPointer<tessera::PTextController> m_controller;
    QString m_hintText;
    QString m_key;
    QString m_fieldKey;
    double m_height = 40;
    bool m_autofocus = false;
    bool m_showShadow = false;
};

// Which parts of the bar show at a window width.
struct ToolPageAppBarLayout {
    bool narrow = false;
    bool compactSearch = false;
    bool searchRowShown = false;
    double titlePadding = 0;
    double leadingWidth = 60;

    static ToolPageAppBarLayout forWidth(double windowWidth, bool hasSearch, bool mobileSearch,
                                         bool padCenteredTitleOnNarrow, bool showBack);
    // The x and width of a centred title in a bar whose leading buttons end at `leadingEnd` and
    // whose actions start at `trailingStart`: centred on the bar where that leaves both clear,
    // else moved into the gap between them, and never wider than the gap, so that neither the
    // back button nor the search field covers it.
    static QRectF centredTitleSlot(double barWidth, double leadingEnd, double trailingStart,
                                   double titleWidth);
};

// The root of ToolPageAppBar.qml: the layout decisions by window width and the phone search
// row, which opens on the search button and closes on its collapse button or after 5 s idle
// with an empty text.
class ToolPageAppBarState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(
        corvanta::ToolPageSearchConfig* search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(bool showBack READ showBack WRITE setShowBack NOTIFY layoutChanged)
    Q_PROPERTY(bool padCenteredTitleOnNarrow READ padCenteredTitleOnNarrow WRITE
                   setPadCenteredTitleOnNarrow NOTIFY layoutChanged)
    Q_PROPERTY(bool mobileSearch READ mobileSearch NOTIFY layoutChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
    Q_PROPERTY(bool compactSearch READ compactSearch NOTIFY layoutChanged)
    Q_PROPERTY(bool searchRowShown READ searchRowShown NOTIFY layoutChanged)
    Q_PROPERTY(double titlePadding READ titlePadding NOTIFY layoutChanged)
    Q_PROPERTY(double leadingWidth READ leadingWidth NOTIFY layoutChanged)

public:
    static constexpr int kCollapseDelayMs = 5000;

    explicit ToolPageAppBarState(QQuickItem* parent = nullptr);
    ~ToolPageAppBarState() override;

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    ToolPageSearchConfig* search() const { return m_search; }
    void setSearch(ToolPageSearchConfig* search);
    bool showBack() const { return m_showBack; }
    void setShowBack(bool show);
    bool padCenteredTitleOnNarrow() const { return m_padCenteredTitleOnNarrow; }
    void setPadCenteredTitleOnNarrow(bool pad);

    bool mobileSearch() const { return m_mobileSearch; }
    bool narrow() const { return layout().narrow; }
    bool compactSearch() const { return layout().compactSearch; }
    bool searchRowShown() const { return layout().searchRowShown; }
    double titlePadding() const { return layout().titlePadding; }
    double leadingWidth() const { return layout().leadingWidth; }
    bool collapsePending() const { return m_timer && m_timer->isActive(); }

    // The search button.
    Q_INVOKABLE static QRectF centredTitleSlot(double barWidth, double leadingEnd,
                                               double trailingStart, double titleWidth) {
        return ToolPageAppBarLayout::centredTitleSlot(barWidth, leadingEnd, trailingStart,
                                                      titleWidth);
    }
    Q_INVOKABLE void expandSearch();
    // The collapse button (and the idle timer).
    Q_INVOKABLE void collapseSearch();
    // The search row's field: each edit and its clear control, with the idle collapse.
    Q_INVOKABLE void searchRowEdited(const QString& text);
    Q_INVOKABLE void searchRowCleared();
    // The back button: an `onBack` handler when there is one, else a pop of the current page.
    Q_INVOKABLE void pressBack();

Q_SIGNALS:
    void layoutChanged();
    void searchChanged();
    void back();

private:
    ToolPageAppBarLayout layout() const;
    void scheduleCollapse();
    void cancelCollapse();
    void setMobileSearch(bool on);

    double m_windowWidth = 0;
    QPointer<ToolPageSearchConfig> m_search;
    QMetaObject::Connection m_controllerConnection;
    QMetaObject::Connection m_destroyedConnection;
    bool m_showBack = true;
    bool m_padCenteredTitleOnNarrow = false;
    bool m_mobileSearch = false;
    std::unique_ptr<Timer> m_timer;
};

}  // namespace corvanta
