// How a window's description is written down, once, for every toolkit: for
// each control its kind, name, caption, place at the window's own density
// (DesignDpi), place in the tab order, and the state it starts in. Each view
// makes its controls from such a description and adds only how its toolkit
// draws them; the logic puts the states at start into the controls once
// they exist (MainWindowLogic::OnWindowCreated).
//
// A window's rows stand in the order in which its controls lie on it, the
// lowest first: a frame before the choices inside it, the status bar before
// the progress bar that covers its right part.
#pragma once

#include <span>
#include <string_view>

namespace rowlink::ui {

enum class ControlKind {
  PushButton,
  Edit,          // one line of text that the user types
  ReadOnlyEdit,  // one line of text that can be selected and copied, not changed
  List,          // a drop-down list of entries whose text field also takes typing
  ChoiceList,    // a drop-down list whose entries are the only choices: nothing is typed
  NumberBox,     // a number typed, or stepped with arrows from Lowest to Highest
  RadioButton,   // one choice of its Group
  CheckBox,
  Label,
  Frame,        // a frame without a caption around choices
  StatusBar,    // one text along the window's bottom edge
  ProgressBar,  // from Lowest to Highest
  Text,         // lines of fixed text without a frame, which can be selected and copied
  Link,         // one line that opens an address when clicked
  Log,          // lines that only grow, framed, with a vertical scroll bar
};

// Pixels at the window's own density (DesignDpi); Left and Top from the client
// area's top left corner.
struct DesignPlace {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// A font of the control's own; without a Face, the window's font.
struct DesignFont {
  std::string_view Face{};
  int Pixels = 0;  // the characters' height at the window's density
  bool Bold = false;
};

// What a control shows and holds when the window opens.
struct StartState {
  std::string_view Text{};  // of an edit box, a list's field, a number box, the status bar
  std::span<const std::string_view> Entries{};  // of a list, in their order
  int Selected = -1;                            // a list's selected entry; -1: none
  bool Checked = false;
  bool Enabled = true;
  int Position = 0;  // of a progress bar
};

// One control of a window whose controls are named by the enum `Id`.
template <class Id>
struct ControlDesign {
  Id Control{};
  ControlKind Kind{};
  std::string_view Name{};     // the name that tests and tools find it by
  std::string_view Caption{};  // of a button, label, choice, fixed text or link
  DesignPlace Place{};
  int TabPosition = 0;  // 1 for the control Tab starts at; 0: Tab never stops there
  StartState Start{};
  std::string_view Group{};  // a radio button's group: one choice of it is checked
  int Lowest = 0;            // the range of a number box or a progress bar
  int Highest = 0;
  DesignFont Font{};
  bool Default = false;  // the push button that Return presses, in whichever box it is typed
};

// A window as the program lays it out: its controls at their places at 96
// pixels per inch.
struct FormDesign {
  std::string_view Name{};     // the window's name, which tests and tools find it by
  std::string_view Caption{};  // its title bar's text
  int DesignDpi = 96;          // the pixels per inch its places are given in
  int FontPixels = 11;         // its controls' font, at that density
  int ClientWidth = 0;         // its client area, at that density; the window
  int ClientHeight = 0;        // keeps this size
};

// Whether row i of `controls` describes the control numbered i, so that a
// control's row is found by its number.
template <class Id>
constexpr bool InControlOrder(std::span<const ControlDesign<Id>> controls) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (static_cast<size_t>(controls[i].Control) != i) return false;
  }
  return true;
}

// Whether the tab positions of `controls` run from 1 without a gap or a
// position given twice.
template <class Id>
constexpr bool TabPositionsRunFromOne(std::span<const ControlDesign<Id>> controls) {
  int stops = 0;
  for (const ControlDesign<Id>& control : controls) stops += control.TabPosition > 0 ? 1 : 0;
  for (int position = 1; position <= stops; ++position) {
    int found = 0;
    for (const ControlDesign<Id>& control : controls)
      found += control.TabPosition == position ? 1 : 0;
    if (found != 1) return false;
  }
  return true;
}

// Whether every list of fixed choices starts with one of its entries
// chosen, as nothing can be typed into it.
template <class Id>
constexpr bool ChoiceListsStartChosen(std::span<const ControlDesign<Id>> controls) {
  for (const ControlDesign<Id>& control : controls) {
    if (control.Kind != ControlKind::ChoiceList) continue;
    const int selected = control.Start.Selected;
    if (selected < 0 || selected >= static_cast<int>(control.Start.Entries.size())) return false;
  }
  return true;
}

// Whether at most one push button of `controls` is the default one.
template <class Id>
constexpr bool AtMostOneDefault(std::span<const ControlDesign<Id>> controls) {
  int defaults = 0;
  for (const ControlDesign<Id>& control : controls) {
    if (control.Default && control.Kind != ControlKind::PushButton) return false;
    defaults += control.Default ? 1 : 0;
  }
  return defaults <= 1;
}

}  // namespace rowlink::ui
