// Lets tests drive the change-password dialog: their view takes the place of
// the one on the screen.
#pragma once

#include "platform/components/password_change.h"

namespace components {

void UseChangePasswordView(ChangePasswordView* view);  // null: the one on the screen again

}  // namespace components
