#pragma once
// Internal: a table's rows on a PostgreSQL server that several offices share.

#include <memory>

#include "platform/db/table_store.h"

namespace quenda::db::detail {

class TServerConnection;

// Each row carries a version that every change raises; an update or delete names the version
// it read, so a change that would overwrite another office's newer one is refused. Every change
// notifies the table's channel in its transaction, which the other offices' tables listen on.
std::unique_ptr<TTableStore> MakeServerTableStore(std::weak_ptr<TServerConnection> connection,
                                                  const TTableDef& def, TMessage message);

}  // namespace quenda::db::detail
