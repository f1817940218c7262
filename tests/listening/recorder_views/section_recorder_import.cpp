/*
 * Passes the Corvanta_SectionRecorder module to the QML import macro, nothing else.
 */
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_SectionRecorder)
