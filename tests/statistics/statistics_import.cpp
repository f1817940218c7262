// Links the QML modules the statistics charts stand on into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningStatistics)
