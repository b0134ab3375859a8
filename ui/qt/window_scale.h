// Windows are designed in pixels at a given screen density; this scales a
// window, its controls and its font to the density of the screen it is on.
#pragma once

class QWidget;

namespace rowlink::ui::qt {

// Scales the client size of `window` and the place of every child control
// by the screen's density over `design_dpi`, sets the window's font to the
// system's sans serif of `font_pixels` (at the design density), and lets
// every label take the size of its text. Call once, after the controls exist.
void ScaleToScreen(QWidget* window, double design_dpi, int font_pixels);

// `design_pixels` at `design_dpi`, in the window system's pixels, which a
// high-density screen scales further on its own.
int ScaledPixels(double design_dpi, double design_pixels);

}  // namespace rowlink::ui::qt
