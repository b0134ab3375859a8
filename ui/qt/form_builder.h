// Makes a window and its controls in Qt Widgets from the window's
// description (ui/form_design.h): each control of its kind, named and
// captioned as its description says, at its place scaled to the screen (window_scale.h).
// What a control of each kind looks like beyond that is decided here, once
// for the three windows.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "ui/form_design.h"

class QWidget;

namespace rowlink::ui::qt {

QString FromUtf8(std::string_view text);
std::string ToUtf8(const QString& text);

// Gives `window` the name, caption, font and fixed client size of
// `form`. Call first, before its controls are made.
void DesignWindow(QWidget* window, const FormDesign& form);

// The control that `kind`, `name`, ... describe, made on `window` (made
// ready by DesignWindow for `form`). It stands above the controls made before it.
QWidget* MakeControl(QWidget* window, const FormDesign& form, ControlKind kind,
                     std::string_view name, std::string_view caption, const DesignPlace& place,
                     int lowest, int highest, const DesignFont& font);

template <class Id>
QWidget* MakeControl(QWidget* window, const FormDesign& form, const ControlDesign<Id>& design) {
  return MakeControl(window, form, design.Kind, design.Name, design.Caption, design.Place,
                     design.Lowest, design.Highest, design.Font);
}

// Gives every label and link of `window` the size of its text, so that no
// text is cut off. Call after the controls are made, and again for a label
// whose text changes.
void FitLabelsToText(QWidget* window);

}  // namespace rowlink::ui::qt
