#pragma once

#include <QWidget>
#include <functional>

#include "platform/db/table.h"

namespace quenda::dbwidgets {

// The question a grid or a navigator asks before it deletes the current record ("Delete
// record?", OK or Cancel); true when the user chose OK.
bool AskDeleteRecord(QWidget* parent);

// Deletes the current record once `confirm` agrees (a new record not yet posted is only dropped).
// An empty view has nothing to delete, so nothing is asked.
void DeleteRecord(db::TTable& table, const std::function<bool()>& confirm);

}  // namespace quenda::dbwidgets
