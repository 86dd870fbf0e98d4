// A build without GTK has no change-password dialog to show.
#include "platform/components/change_view_gtk.h"

namespace components {

std::unique_ptr<ChangePasswordView> OpenGtkChangePasswordView(const char*) { return nullptr; }

}  // namespace components
