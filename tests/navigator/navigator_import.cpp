// Links the QML modules the navigator's views and the dictation page's shell around them
// import into the test programs.
#include "../dictation_session/session/dictation_shell_qml_modules.h"
