// The Report window on the Win32 API: the log of its description
// (ui/report_form.h), which fills the window's client area. Closing it
// hides it.
#pragma once

#include <string>
#include <vector>

#include "ui/views.h"
#include "ui/win32/window_base.h"

namespace rowlink::ui::win32 {

class ReportWindow : public WindowBase, public ReportWindowView {
 public:
  ReportWindow();
  ~ReportWindow() override;

  void AppendLine(std::string_view line) override;
  void Show() override;
  ScreenRect Frame() const override;
  void MoveFrameTo(int left, int top) override;
  void SetClientHeight(int pixels) override;
  int ScreenPixels(int design_pixels) const override;

  // The log's lines, as the control holds them.
  std::vector<std::string> Lines() const;
  HWND Log() const { return log_; }

 private:
  void OnCreate() override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Layout(int dpi) override;
  void FillWithLog(int dpi);

  HWND log_ = nullptr;
  HFONT font_ = nullptr;
  size_t lines_ = 0;
};

}  // namespace rowlink::ui::win32
