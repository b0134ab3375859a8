#include "ui/qt/windows.h"

#include <QFile>

#include "ui/window_text.h"

namespace rowlink::ui::qt {

const char* const ProgramWindows::kUserGuideAddress = ROWLINK_USER_GUIDE_ADDRESS;
const char* const ProgramWindows::kInstalledGuideFolder = ROWLINK_INSTALLED_GUIDE_FOLDER;

std::string QtTextSystem::FromCodePage(std::string_view bytes) const {
  return FromWindows1252(bytes);
}

std::string QtTextSystem::ToCodePage(std::string_view text) const { return ToWindows1252(text); }

std::string QtTextSystem::PathBytes(const std::string& text) const {
  const QByteArray bytes = QFile::encodeName(QString::fromStdString(text));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

ProgramWindows::ProgramWindows() {
  form1_view.SetCompanions(&form2_view, &form3_view);
  form1.FormCreate();
  form3.FormCreate();
  // The controls' events reach the handlers only from the states at start on.
  form1_view.Connect(&form1);
  form2_view.Connect(&form2, form2.UserGuideAddress());
}

ProgramWindows::~ProgramWindows() {
  form1_view.Connect(nullptr);
  form2_view.Connect(nullptr, form2.UserGuideAddress());
}

}  // namespace rowlink::ui::qt
