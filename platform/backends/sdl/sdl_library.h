// SDL2, loaded when the window backend is made instead of at the program's
// start, so that --version and headless runs never load it nor the fifty
// libraries behind it. The backend's files include this in place of
// <SDL.h> and call SDL as they would; each function below is bound to the
// loaded library.
#pragma once
#include <SDL.h>

#include <string>

// Every SDL function the backend calls. A call of one not listed here is
// left to the linker, which finds no SDL: add the function here, in both
// lists.
// clang-format off
#define KT_SDL_FUNCTIONS(X) \
  X(SDL_ClearQueuedAudio) \
  X(SDL_CloseAudioDevice) \
  X(SDL_CreateRenderer) \
  X(SDL_CreateTexture) \
  X(SDL_CreateWindow) \
  X(SDL_Delay) \
  X(SDL_DestroyRenderer) \
  X(SDL_DestroyTexture) \
  X(SDL_DestroyWindow) \
  X(SDL_FillRect) \
  X(SDL_GetCurrentDisplayMode) \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_GetError) \
  X(SDL_GetHint) \
  X(SDL_GetModState) \
  X(SDL_GetQueuedAudioSize) \
  X(SDL_GetRendererOutputSize) \
  X(SDL_GetTicks64) \
  X(SDL_GetWindowDisplayIndex) \
  X(SDL_GetWindowFlags) \
  X(SDL_GetWindowSize) \
  X(SDL_GetWindowSurface) \
  X(SDL_InitSubSystem) \
  X(SDL_LoadFunction) \
  X(SDL_LoadObject) \
  X(SDL_LockSurface) \
  X(SDL_MapRGB) \
  X(SDL_OpenAudioDevice) \
  X(SDL_PauseAudioDevice) \
  X(SDL_PollEvent) \
  X(SDL_QueueAudio) \
  X(SDL_Quit) \
  X(SDL_QuitSubSystem) \
  X(SDL_RenderClear) \
  X(SDL_RenderCopy) \
  X(SDL_RenderPresent) \
  X(SDL_RenderTargetSupported) \
  X(SDL_SetHint) \
  X(SDL_SetRenderDrawColor) \
  X(SDL_SetRenderTarget) \
  X(SDL_SetTextureScaleMode) \
  X(SDL_SetWindowFullscreen) \
  X(SDL_SetWindowMinimumSize) \
  X(SDL_SetWindowTitle) \
  X(SDL_ShowCursor) \
  X(SDL_StartTextInput) \
  X(SDL_UnlockSurface) \
  X(SDL_UpdateTexture) \
  X(SDL_UpdateWindowSurface) \
  X(SDL_UpdateWindowSurfaceRects) \
  X(SDL_WaitEvent) \
  X(SDL_WaitEventTimeout)
// clang-format on

namespace kt::sdl {

#define KT_SDL_POINTER(name) extern decltype(&::name) name;
KT_SDL_FUNCTIONS(KT_SDL_POINTER)
#undef KT_SDL_POINTER

// Opens libSDL2 and binds every function above; false, with the reason in
// error, when the library or one of its functions is missing.
bool load(std::string& error);

}  // namespace kt::sdl

#ifndef KT_SDL_LIBRARY_ITSELF
// clang-format off
#define SDL_ClearQueuedAudio ::kt::sdl::SDL_ClearQueuedAudio
#define SDL_CloseAudioDevice ::kt::sdl::SDL_CloseAudioDevice
#define SDL_CreateRenderer ::kt::sdl::SDL_CreateRenderer
#define SDL_CreateTexture ::kt::sdl::SDL_CreateTexture
#define SDL_CreateWindow ::kt::sdl::SDL_CreateWindow
#define SDL_Delay ::kt::sdl::SDL_Delay
#define SDL_DestroyRenderer ::kt::sdl::SDL_DestroyRenderer
#define SDL_DestroyTexture ::kt::sdl::SDL_DestroyTexture
#define SDL_DestroyWindow ::kt::sdl::SDL_DestroyWindow
#define SDL_FillRect ::kt::sdl::SDL_FillRect
#define SDL_GetCurrentDisplayMode ::kt::sdl::SDL_GetCurrentDisplayMode
#define SDL_GetCurrentVideoDriver ::kt::sdl::SDL_GetCurrentVideoDriver
#define SDL_GetDisplayUsableBounds ::kt::sdl::SDL_GetDisplayUsableBounds
#define SDL_GetError ::kt::sdl::SDL_GetError
#define SDL_GetHint ::kt::sdl::SDL_GetHint
#define SDL_GetModState ::kt::sdl::SDL_GetModState
#define SDL_GetQueuedAudioSize ::kt::sdl::SDL_GetQueuedAudioSize
#define SDL_GetRendererOutputSize ::kt::sdl::SDL_GetRendererOutputSize
#define SDL_GetTicks64 ::kt::sdl::SDL_GetTicks64
#define SDL_GetWindowDisplayIndex ::kt::sdl::SDL_GetWindowDisplayIndex
#define SDL_GetWindowFlags ::kt::sdl::SDL_GetWindowFlags
#define SDL_GetWindowSize ::kt::sdl::SDL_GetWindowSize
#define SDL_GetWindowSurface ::kt::sdl::SDL_GetWindowSurface
#define SDL_InitSubSystem ::kt::sdl::SDL_InitSubSystem
#define SDL_LoadFunction ::kt::sdl::SDL_LoadFunction
#define SDL_LoadObject ::kt::sdl::SDL_LoadObject
#define SDL_LockSurface ::kt::sdl::SDL_LockSurface
#define SDL_MapRGB ::kt::sdl::SDL_MapRGB
#define SDL_OpenAudioDevice ::kt::sdl::SDL_OpenAudioDevice
#define SDL_PauseAudioDevice ::kt::sdl::SDL_PauseAudioDevice
#define SDL_PollEvent ::kt::sdl::SDL_PollEvent
#define SDL_QueueAudio ::kt::sdl::SDL_QueueAudio
#define SDL_Quit ::kt::sdl::SDL_Quit
#define SDL_QuitSubSystem ::kt::sdl::SDL_QuitSubSystem
#define SDL_RenderClear ::kt::sdl::SDL_RenderClear
#define SDL_RenderCopy ::kt::sdl::SDL_RenderCopy
#define SDL_RenderPresent ::kt::sdl::SDL_RenderPresent
#define SDL_RenderTargetSupported ::kt::sdl::SDL_RenderTargetSupported
#define SDL_SetHint ::kt::sdl::SDL_SetHint
#define SDL_SetRenderDrawColor ::kt::sdl::SDL_SetRenderDrawColor
#define SDL_SetRenderTarget ::kt::sdl::SDL_SetRenderTarget
#define SDL_SetTextureScaleMode ::kt::sdl::SDL_SetTextureScaleMode
#define SDL_SetWindowFullscreen ::kt::sdl::SDL_SetWindowFullscreen
#define SDL_SetWindowMinimumSize ::kt::sdl::SDL_SetWindowMinimumSize
#define SDL_SetWindowTitle ::kt::sdl::SDL_SetWindowTitle
#define SDL_ShowCursor ::kt::sdl::SDL_ShowCursor
#define SDL_StartTextInput ::kt::sdl::SDL_StartTextInput
#define SDL_UnlockSurface ::kt::sdl::SDL_UnlockSurface
#define SDL_UpdateTexture ::kt::sdl::SDL_UpdateTexture
#define SDL_UpdateWindowSurface ::kt::sdl::SDL_UpdateWindowSurface
#define SDL_UpdateWindowSurfaceRects ::kt::sdl::SDL_UpdateWindowSurfaceRects
#define SDL_WaitEvent ::kt::sdl::SDL_WaitEvent
#define SDL_WaitEventTimeout ::kt::sdl::SDL_WaitEventTimeout
// clang-format on
#endif
