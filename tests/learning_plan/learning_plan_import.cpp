// Links the QML modules the plan pages and the views they place (the section panel of the
// active plan among them) import into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Corpus)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationChapterMenu)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationStudy)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationNavigator)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningPlan)
