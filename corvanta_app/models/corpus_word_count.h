#pragma once

#include <QString>

#include "models/chapter_data.h"

namespace corvanta {

// The words a chapter holds as a learner counts them. The review book plans each word on
// several days, one section a day, so there a word counts once however many days hold it; a
// day whose words are not filled in yet adds its planned number. Other books sum their sections.
qint64 corpusChapterWordCount(const QString& corpusName, const ChapterData& chapter);

}  // namespace corvanta
