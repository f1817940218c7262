// Links the QML modules the study pane and the dictation page's shell around it import into
// the test programs.
#include "../dictation_session/session/dictation_shell_qml_modules.h"
