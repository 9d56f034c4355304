#pragma once

#include <QString>

#include "loan_register/loan_tables.h"

namespace quenda::loan_register {

// Fills an open, empty register with a few agents, clients and loans that show every case of
// the window: an agent without clients, clients with several loans, a loan at rate 0.
void AddDemoRecords(TLoanStore& store);

// Writes the picture of the about page ("Quenda.bmp") into `folder`.
void WriteDemoPicture(const QString& folder);

}  // namespace quenda::loan_register
