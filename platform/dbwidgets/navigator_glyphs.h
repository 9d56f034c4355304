#pragma once

#include <QIcon>

#include "platform/dbwidgets/db_navigator.h"

namespace quenda::dbwidgets {

// The small picture on a navigator button: arrows to move, plus and minus to insert and delete,
// a triangle to edit, a check to post, a cross to cancel, a circling arrow to refresh.
QIcon NavigatorGlyph(TNavigateBtn button);

}  // namespace quenda::dbwidgets
