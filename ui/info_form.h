// The Info window, described as data (see form_design.h): the program's name, its
// version, a short description and the link to the user guide. Places are
// pixels at 96 pixels per inch.
#pragma once

#include <array>
#include <string_view>

#include "ui/application_title.h"
#include "ui/form_design.h"

namespace rowlink::ui {

// The Info window's controls, each with the name its row gives it.
enum class InfoControl {
  Title,        // "Label1"
  Version,      // "Label2"
  Description,  // "Memo2"
  GuideLink,    // "Label3"
};

inline constexpr std::string_view kInfoCaption = "Info";
// The version as the window shows it and as its users know it: a text of
// its own, which stays as it is whatever the program's version number
// (rowlink --version) says.
inline constexpr std::string_view kInfoVersion = "Version: June 2012";
// The description's three lines (the first ends in a blank).
inline constexpr std::string_view kInfoDescription =
    "Converting text file data sets into Kelvo format. \n"
    "Written by the Rowlink developers.\n"
    "User guide:";

inline constexpr FormDesign kInfoForm{.Name = "Form2",
                                      .Caption = kInfoCaption,
                                      .DesignDpi = 96,
                                      .FontPixels = 11,
                                      .ClientWidth = 296,
                                      .ClientHeight = 116};

// The colour of the link's text, a dark green.
struct Colour {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};
inline constexpr Colour kLinkColour{0, 102, 0};

// clang-format off
inline constexpr auto kInfoControls = [] {
  using enum ControlKind;
  return std::to_array<ControlDesign<InfoControl>>({
      {.Control = InfoControl::Title, .Kind = Label, .Name = "Label1",
       .Caption = kApplicationTitle, .Place = {6, 4, 127, 34},
       .Font = {.Face = "Arial", .Pixels = 29, .Bold = true}},
      {.Control = InfoControl::Version, .Kind = Label, .Name = "Label2", .Caption = kInfoVersion,
       .Place = {187, 20, 103, 14}, .Font = {.Face = "Arial", .Pixels = 11, .Bold = true}},
      {.Control = InfoControl::Description, .Kind = Text, .Name = "Memo2",
       .Caption = kInfoDescription, .Place = {8, 51, 281, 42}},
      // Its caption is the user guide's address, given when the window is
      // joined to its logic.
      {.Control = InfoControl::GuideLink, .Kind = Link, .Name = "Label3",
       .Place = {7, 92, 282, 13}},
  });
}();
// clang-format on
static_assert(InControlOrder<InfoControl>(kInfoControls));

constexpr const ControlDesign<InfoControl>& DesignOf(InfoControl control) {
  return kInfoControls[static_cast<size_t>(control)];
}

}  // namespace rowlink::ui
