// The view suite (ui/tests/view_suite.h) against the Win32 view.
#include "ui/tests/view_suite.h"

#include "ui/win32/tests/win32_driver.h"

namespace rowlink::ui::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ViewTest, win32::testing::Win32Driver);

}  // namespace rowlink::ui::testing
