// Links the kit's, the shell's and the notes' QML modules, and those the notes' pages import,
// into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_WrongWords)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningNotes)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningNotesList)
