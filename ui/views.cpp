/*
 * Maps each Control to the object name its widget carries, by the enumerator's position in the
 * table.
 */
#include "ui/views.h"

namespace rowlink::ui {

const char* ControlName(Control control) {
  static constexpr const char* kNames[] = {
      "Button1",      "Button2",      "Button3",      "Button4",      "Button5",
      "SourceFileName", "DestinationFileName", "Seperator", "other", "preview",
      "ComboBox1",    "ComboBox2",    "ComboBox3",    "ComboBox4",    "ComboBox5",
      "Pre1",         "Suff1",        "Pre2",         "Suff2",        "Ignore",
      "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
      "empty",        "loops",        "StatusBar1",   "ProgressBar1"};
  // Ties the table's length to ProgressBar1 as the last enumerator, so a control added without a
  // name, or an extra name, fails to compile; the names must keep the enum's order.
  static_assert(sizeof kNames / sizeof kNames[0] == static_cast<int>(Control::ProgressBar1) + 1);
  return kNames[static_cast<int>(control)];
}

}  // namespace rowlink::ui
