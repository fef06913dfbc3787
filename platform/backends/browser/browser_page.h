// The browser backend's half of its bridge to the page: the page's calls the
// backend makes (browser_library.js forwards each to the page) and its own
// calls the page makes. platform/web/js/bridge.js names the first and
// platform/web/js/program.js the second; the page's copies of the values
// below are generated from this header.
#pragma once
#include <cstdint>

extern "C" {
// Into the page (browser_library.js).
void kt_page_open_screen(const uint8_t* pixels, const uint32_t* rgba);
void kt_page_close_screen();
// count rectangles of four integers each: top, bottom, left, right (inclusive).
void kt_page_present(const int32_t* rects, int count);
// Gives the ms the page held the program still during the sleep (its
// pause), or kStopped when the page ends the program (its Stop).
double kt_page_sleep(double untilMs, int flags);
void kt_page_key_arrived();
void kt_page_sound_log(const int16_t* samples, int count);
void kt_page_sound(const int16_t* samples, int count, int restart);
int kt_page_sound_queued();
double kt_page_sound_left_ms();
int kt_page_sound_ready();
int kt_page_plays_sound();
void kt_page_ended(int status);
// Whether a Ctrl or Alt combination whose key code is code goes to the
// program (the others are the browser's).
int kt_page_keeps_combination(int code);
// The program's document (a file name) and whether it has unsaved changes.
void kt_page_document(const char* name, int unsaved);
// A part of the screen in words (code page 437, length bytes), and the cursor's place.
void kt_page_screen_words(const char* part, const char* words, int length);
void kt_page_cursor(int x, int y);

// Into the program (browser_backend.cpp).
int kt_browser_keys_waiting();
// action 0 press, 1 move while pressed, 2 release; button 0 primary, 1 secondary.
void kt_browser_pointer(int action, int button, int x, int y);
int kt_browser_screen_png();
// Writes the program's unsaved work to kKeptWorkPath: 1 when there was some.
int kt_browser_keep_work();
}

namespace kt::page {

// kt_page_sleep's flags: what ends a sleep before its time.
constexpr int kWakeOnKey = 1;
constexpr int kWakeOnFrame = 2;
// kt_page_sleep's answer when the page stops the program.
constexpr double kStopped = -1;

// Where kt_browser_screen_png writes the screen for the page to take.
constexpr const char* kScreenPngPath = "/tmp/screen.png";
// Where kt_browser_keep_work writes the unsaved work for the page to keep:
// in memory, outside the stored files.
constexpr const char* kKeptWorkPath = "/tmp/kept-work";

}  // namespace kt::page
