// What start-up calls in the platform's other files besides their public
// services, each by the file that holds it. Not for the programs.
#pragma once
#include <string>

namespace kt {

// process/cmdline.cpp: the command line that paramStr answers from.
void setCommandLine(int argc, char** argv);
// text/printer.cpp: hands over a partial last line and closes the printer
// (waits for a command).
void finishPrinter();
// files/record_file.cpp: removes the temporary files of record files that
// were never committed.
void removeUnfinishedRecordFiles();
// document.cpp: a new start has no document yet (setDocumentState), also in
// a process that starts the platform again.
void forgetDocument();
// document.cpp: runs the program's keep-work action (setKeepWorkAction) for
// path, with the graphics' viewport as it found it; false when there is no
// action or no unsaved work.
bool keepWork(const std::string& path);

}  // namespace kt
