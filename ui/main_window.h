// The main window: where the user sets up a conversion and starts it.
//
// The window keeps no settings of its own: a run's settings are read from
// the controls when "Create Kelvo File" is pressed. Handlers bear the names
// of their control and event.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "engine/conversion_settings.h"

namespace Ui {
class TForm1;
}

namespace rowlink::ui {

class TForm2;
class TForm3;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The Info and Report windows, created after this one.
  void SetCompanions(TForm2* info, TForm3* report);

  // The settings that the controls choose at this moment.
  ConversionSettings SettingsFromControls() const;

  // The separator that the separator controls choose: tab, comma,
  // semicolon, blank, or the trimmed text of `other` (which may be empty).
  QString CurrentSeparator() const;

  // Fills the preview and the five column lists from the input's first line.
  void LoadColumns();

  void Button1Click();  // runs the conversion
  void Button2Click();  // picks the input file
  void Button3Click();  // picks the output file
  void Button4Click();  // ends the program
  void Button5Click();  // shows the Info window
  void SeperatorChange();
  void otherChange();
  void RadioButton1Click();
  void RadioButton2Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The encoding of the input's first line: true for UTF-8. A separator and
  // the prefixes and suffixes typed in the window are written in it.
  bool InputIsUtf8() const;
  std::string SeparatorBytes(bool utf8) const;
  void ShowModePair();

  std::unique_ptr<Ui::TForm1> ui_;
  TForm2* info_ = nullptr;
  TForm3* report_ = nullptr;
  QString last_input_choice_;   // where each file dialog opens next
  QString last_output_choice_;
};

}  // namespace rowlink::ui
