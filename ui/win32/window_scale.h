// Windows are laid out in pixels at a given screen density; this scales
// places and fonts to the density of the monitor a window is on.
#pragma once

#include <windows.h>

#include "ui/views.h"

namespace rowlink::ui::win32 {

// The pixels per inch of the monitor `window` is on (of the whole screen
// on a Windows that knows no monitor's own density).
int WindowDpi(HWND window);

// `design` pixels at `design_dpi` in pixels at `dpi`.
int Scaled(int design, int design_dpi, int dpi);

// The dialog font ("MS Sans Serif" where it exists, else the system's
// message font) `design_pixels` high at `design_dpi`, for `dpi`. The caller
// owns the font.
HFONT CreateDialogFont(int design_pixels, int design_dpi, int dpi);
// A font of `face`, `pixels` high (the character's height, not the cell's).
HFONT CreateFaceFont(const wchar_t* face, int pixels, bool bold, bool underline);
bool FontExists(const wchar_t* face);

// Gives `window` a client area of `width` by `height` pixels, keeping its
// top left corner.
void SetClientSize(HWND window, int width, int height, int dpi);

// The size of `text` in `font`.
SIZE TextSize(HWND window, HFONT font, const wchar_t* text);

ScreenRect ToScreenRect(const RECT& rect);
// The work area of the monitor `window` is on.
ScreenRect WorkAreaOf(HWND window);
// The frame of `window` as the user sees it. Windows draws a top-level
// window's frame inside a larger rectangle with invisible borders for the
// mouse; this is the visible part (the window's rectangle where the system
// tells nothing else).
ScreenRect VisibleFrame(HWND window);
// Moves `window` so that its visible frame's top left corner is at `left`,
// `top`.
void MoveVisibleFrameTo(HWND window, int left, int top);
// Moves `window` to the middle of its monitor's work area.
void CentreOnWorkArea(HWND window);

}  // namespace rowlink::ui::win32
