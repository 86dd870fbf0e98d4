// The change-password dialog on GTK 3.
#pragma once

#include <memory>

#include "platform/components/password_change.h"

namespace components {

// None when no desktop can be reached.
std::unique_ptr<ChangePasswordView> OpenGtkChangePasswordView(const char* title);

}  // namespace components
