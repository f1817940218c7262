// Links the QML modules the review plan page stands on into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationChapterMenu)
CORVANTA_IMPORT_QML_MODULE(Corvanta_WrongWords)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningPlan)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ReviewPlan)
