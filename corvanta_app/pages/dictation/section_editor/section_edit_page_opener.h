#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "pages/dictation/section_editor/section_edit_controller.h"

namespace corvanta {

// The controllers of the editor pages on the stacks, by page key: a page reaches its own
// controller this way, since the router builds pages from a URL with no arguments.
class SectionEditPageRegistry : public QObject {
    Q_OBJECT

public:
    static SectionEditPageRegistry& instance();

    void add(const QString& pageKey, SectionEditController* controller);
    void remove(const QString& pageKey);
    SectionEditController* controllerFor(const QString& pageKey) const;

Q_SIGNALS:
    void controllersChanged();

private:
    QHash<QString, QPointer<SectionEditController>> m_controllers;
};

inline constexpr auto kSectionEditPageUrl = "qrc:/Corvanta/SectionEditor/SectionEditPage.qml";

// The page's side of the editor as the application shows it: toasts, the blocking processing
// overlay, frames of the processing overlay's window, the router's pop.
SectionEditEnvironment applicationSectionEditEnvironment();

// Pushes the editor page under `pageId` and completes when it has closed: with the saved
// section, or none when the learner left without saving (or nothing could be pushed).
QCoro::Task<std::optional<TestData>> openSectionEditPage(QString pageId, SectionEditRequest request,
                                                         SectionEditEnvironment environment);

}  // namespace corvanta
