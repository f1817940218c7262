// Links the QML modules the profile hub and its destinations import into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AppUpdate)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DataBackup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Profile)
