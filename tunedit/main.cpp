// tunedit: the melody editor. Its one argument names the melody to open.
#include "platform/platform.h"
#include "tunedit/commands.h"
#include "tunedit/editor_state.h"

namespace {
tunedit::EditorState editor;  // the editor's global data, alive for the whole run
}

int main(int argc, char** argv) {
  kt::startPlatform(argc, argv, "tunedit");
  kt::terminate(tunedit::runEditor(editor));
}
