// Forced into every compile of the programs (melody/, paint/, tunedit/,
// tuneplay/, convert/; see kt_program_code in the top CMakeLists.txt), never included by
// hand. The programs reach the machine only through platform.h and bgi.h:
// files, the console, the environment, other processes and the end of the
// process are the platform's. Each name below, written in program code, is a
// compile error ("attempt to use poisoned ...") that points at that line.
//
// A poisoned name is refused in every header read after it as well, so the
// standard headers that declare these names come first; their include guards
// keep them from being read again when a program file includes them. The one
// left out is <iostream>, whose stream objects are built at start-up in every
// program that includes it: a program file that includes it fails on cin.
//
// What a program does instead:
//   reading and writing files      openRecordFile, createRecordFile, ...
//   writing to the console         consoleWrite, errorLine
//   the environment                the settings the platform reads at start
//   other programs                 the printer (printerWrite, printerEndJob)
//   ending the program             kt::terminate
//
// Left open on purpose:
//   snprintf, vsnprintf     write to memory, not to the machine; tunedit's
//                           listing formats its lines with snprintf.
//   remove (of <cstdio>)    removes a file, but its name is the algorithm's
//                           too (std::remove), which the programs may use.
//   _exit                   <unistd.h>'s, which program files may not include
//                           (tools/check-layering.sh refuses the include and
//                           the call) and which standard headers such as
//                           <memory> read later, so poisoning it here would
//                           break them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>

// Opening files and pipes.
#pragma GCC poison fopen freopen fdopen tmpfile tmpnam popen rename
// Writing to the standard streams or to a file.
#pragma GCC poison printf vprintf fprintf vfprintf dprintf vdprintf puts fputs putchar putc fputc fwrite perror
#pragma GCC poison wprintf vwprintf fwprintf vfwprintf putwchar putwc fputwc fputws
// The standard streams themselves. The C library makes them macros, which a
// poisoned name may not be.
#undef stdin
#undef stdout
#undef stderr
#pragma GCC poison stdin stdout stderr cin cout cerr clog wcin wcout wcerr wclog
// The environment.
#pragma GCC poison getenv secure_getenv setenv putenv unsetenv
// Ending the process, or running code at its end.
#pragma GCC poison exit _Exit quick_exit abort atexit at_quick_exit
// Other programs.
#pragma GCC poison system
// File streams and the file system.
#pragma GCC poison basic_filebuf basic_ifstream basic_ofstream basic_fstream filebuf ifstream ofstream fstream
#pragma GCC poison wfilebuf wifstream wofstream wfstream filesystem
