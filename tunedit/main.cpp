// tunedit: the melody editor. Its one argument names the melody to open.
#include "platform/platform.h"
#include "tunedit/commands.h"
#include "tunedit/editor_state.h"
#include "tunedit/help_text.h"
#include "tunedit/recovery.h"

namespace {
tunedit::EditorState editor;  // the editor's global data, alive for the whole run
}

int main(int argc, char** argv) {
  kt::answerStandardOptions(argc, argv, "tunedit", tunedit::kHelpText);
  kt::startPlatform(argc, argv, "tunedit");
  // However the editor ends, unsaved edits go to a recovery file.
  kt::setEndAction([] { tunedit::recoverUnsavedEdits(editor); });
  // And where it can end without one, the machine can ask for them as they stand.
  kt::setKeepWorkAction([](const std::string& path) { return tunedit::keepUnsavedEdits(editor, path); });
  kt::terminate(tunedit::runEditor(editor));
}
