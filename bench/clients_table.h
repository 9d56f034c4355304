#pragma once
// What the database benchmarks share: the register's clients table and the password.

#include "platform/db/table_definition.h"

namespace quenda::bench {

inline const QString kBenchPassword = QStringLiteral("20261215");

inline db::TTableDef ClientesDef() {
  using db::TFieldType;
  return {"Clientes",
          {{"Key", TFieldType::ftInteger, 0},
           {"Id", TFieldType::ftAutoInc, 0},
           {"Nombre", TFieldType::ftString, 125},
           {"Movil", TFieldType::ftString, 40},
           {"Direccion", TFieldType::ftString, 200}},
          {{"ByKey", "Key"}}};
}

}  // namespace quenda::bench
