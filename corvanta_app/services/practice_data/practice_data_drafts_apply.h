#pragma once

#include <QSet>
#include <QString>

#include "services/practice_data/practice_data_draft.h"
#include "services/utils/json.h"

namespace corvanta {

// Writes every draft of the snapshot onto the practice-data map, one after another, and
// recomputes the chapter's correct rate where the draft lacks one. `applied` receives the key
// of each draft that found its section. An empty snapshot gives the map back unchanged.
// Pure: pass a copy (or move in a map you no longer need).
Json applyPracticeDataDrafts(Json practiceData, const PracticeDataDraftSnapshot& snapshot,
                             QSet<QString>& applied);

// Writes one draft onto a section read ({chapter, ...}); the chapter takes the draft's rate but
// is not recomputed. The section data comes back unchanged when the draft is missing or finds
// nothing to apply to.
Json applyPracticeDataDraftToSection(Json sectionData, const PracticeDataDraftSnapshot& snapshot,
                                     const QString& draftKey);

}  // namespace corvanta
