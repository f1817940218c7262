#pragma once

#include <QQuickWindow>

namespace corvanta {

// Behind the kill test's flag (services/practice_data/practice_write_trace.h): the application
// drives itself as a learner would, through key and mouse events sent to its window. It signs
// in with the demo account when needed, opens the first demo section and prints each word's
// stored answers ("found <word> <value>", then "ready"); in "type" mode it then answers word
// after word with numbered wrong answers, printing "rec <number> <word>" before each, and in
// "report" mode it quits. Nothing happens when the flag is off.
void startPracticeDrillIfFlagged(QQuickWindow* window, QQuickItem* root);

}  // namespace corvanta
