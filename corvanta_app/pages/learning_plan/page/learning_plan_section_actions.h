#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

#include "models/dictation_selection.h"
#include "models/login_user.h"
#include "models/test_data.h"
#include "models/word_data.h"
#include "services/review_plan/review_plan_service.h"
#include "services/pdf_word_book/pdf_word_book_types.h"
#include "services/wrong_words/wrong_words_section_context.h"
#include "pages/dictation/navigator/dictation_word_list_types.h"
#include "pages/home/tool_destination.h"
#include "pages/review_plan/launcher/review_plan_dictation_launcher.h"
#include "services/wrong_words/wrong_word_export_service.h"
#include "widgets/app_dialogs.h"

class QQuickItem;

namespace corvanta {

// The actions of the plan hub's today rows.
enum class PlanHubTodaySectionAction { dictation, playWords, editSection };

// Opens a tool of the tools area from a page the plan pushed.
using LearningPlanToolNavigation = std::function<void(QObject* context, ToolDestination tool)>;

// What the plan's section actions hand the pages they push.
struct SectionEditPageArguments {
    TestData section;
    std::optional<LoginUser> user;
    std::function<void(const LoginUser&)> onUserUpdated;
    std::function<QCoro::Task<>(TestData edited)> save;
};

struct WrongWordsPageArguments {
    std::optional<LoginUser> user;
    LearningPlanToolNavigation navigateToTool;
    std::function<void(const LoginUser&)> onUserUpdated;
    WrongWordsSectionContext section;
};

struct PdfWordBookPageArguments {
    std::optional<LoginUser> user;
    LearningPlanToolNavigation navigateToTool;
    PdfWordBookSelection initialSelection;
    QList<PdfWordBookSelection> selections;
    bool wrongWordsOnly = true;
    PdfWordBookLayout layout = PdfWordBookLayout::dictationTable;

    PdfWordBookOpening opening() const {
        return {user, initialSelection, selections, wrongWordsOnly, std::nullopt, layout};
    }
};

using LearningPlanPageArguments = std::variant<std::monostate, SectionEditPageArguments,
                                               WrongWordsPageArguments, PdfWordBookPageArguments>;

// A wrong-word export of several sections; the caller shows its progress and may cancel it.
struct LearningPlanWrongWordExportRequest {
    DictationWrongWordsExportAction action = DictationWrongWordsExportAction::audio;
    QList<DictationSelection> selections;
    WrongWordExportProgressCallback onProgress;
    WrongWordExportCancellationTokenPtr cancellation;
};

// Section files: the import and the export of one section (the section data service unless
// replaced).
struct LearningPlanSectionFiles {
    std::function<QCoro::Task<std::optional<TestData>>(DictationSelection selection)> importSection;
    std::function<QCoro::Task<QString>(DictationSelection selection)> exportSection;
};

// Asks the learner; true only when confirmed. The texts are keys, resolved by the dialog.
using LearningPlanConfirm = std::function<QCoro::Task<bool>(
    QQuickItem* context, AppDialogText title, AppDialogText message, QString confirmLabel)>;
// `custom` when set, else the app's confirmation dialog.
QCoro::Task<bool> learningPlanConfirm(const LearningPlanConfirm& custom, QQuickItem* context,
                                      AppDialogText title, AppDialogText message,
                                      QString confirmLabel);

}  // namespace corvanta
