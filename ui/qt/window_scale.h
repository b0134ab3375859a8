// Windows are laid out in pixels at a given screen density (ui/form_design.h);
// this scales such pixels to the screen.
#pragma once

namespace rowlink::ui::qt {

// `design_pixels` at `design_dpi`, in the window system's pixels, which a
// high-density screen scales further on its own.
int ScaledPixels(double design_dpi, double design_pixels);

}  // namespace rowlink::ui::qt
