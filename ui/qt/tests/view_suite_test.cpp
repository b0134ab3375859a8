// The view suite (ui/tests/view_suite.h) against the Qt view.
#include "ui/tests/view_suite.h"

#include "ui/qt/tests/qt_driver.h"

namespace rowlink::ui::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ViewTest, qt::testing::QtDriver);

}  // namespace rowlink::ui::testing
