// Links the kit's, the shell's, the router's, the start-up pages' and the plan pages' QML modules
// into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(TesseraPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ShellPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_RouterPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_StartupPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningPlanPlugin)
