// Wiring between the platform's own files: what start-up sets and what the
// end of the program closes. Not for the programs.
#pragma once
#include <string>
#include <string_view>

namespace kt {

void setCommandLine(int argc, char** argv);
// The name startPlatform was given: it titles the window and starts error lines.
const char* programName();
// The text as one line: control characters and bytes that are not UTF-8
// shown as escapes (\n, \x1b), the rest as it is; errorLine's lines pass it.
std::string oneLineText(std::string_view text);
// Hands over a partial last line and closes the printer (waits for a command).
void finishPrinter();
// Removes the temporary files of record files that were never committed.
void removeUnfinishedRecordFiles();
// Closes everything the platform holds open; runs once, at terminate or at exit.
void finishPlatform();
// A new start has no document yet (setDocumentState), also in a process that
// starts the platform again.
void forgetDocument();

// Replaces terminate's last step, std::exit: the browser backend tells the
// page first, the tests' key drive throws. A hook must not return.
using TerminateHook = void (*)(int status);
void setTerminateHook(TerminateHook hook);

}  // namespace kt
