/*
 * Supplies the wording of a promissory note as data, without measuring or drawing anything. The
 * title is one string; the body is an ordered list of lines, each with the number of font heights
 * to move down after it. DrawNote puts each line on a single row and cuts it at the box's edge, so
 * sentences are broken by hand here. Client, agent and loan values are spliced in as they come,
 * and a long one can push the end of its row out of the box.
 */
#include "report_window/report/note_text.h"

#include "report_window/report/report_dates.h"

namespace quenda::report {

namespace {

// Spaces stand in for columns, as a line carries no horizontal position; where the text lands
// therefore depends on the font.
QString Spaces(int count) {
  return QString(count, QLatin1Char(' '));
}

}  // namespace

// The "/12" is literal text and does not follow kNoteCount, so the two must be changed together.
QString NoteTitle(int noteNumber) {
  return Spaces(28) + QStringLiteral("Pagaré Número: ") + QString::number(noteNumber) +
         QStringLiteral("/12 ");
}

// The notes' wording is a legal text: it stays word for word, its missing accents included.
std::vector<TNoteLine> NoteBodyLines(const TMasterReportData& data, const QDate& dueDate,
                                     const QDateTime& signedAt) {
  // An advance of 1 continues a clause on the next row, and 4 leaves three empty rows before the
  // next clause. The advances add up to 41, so the names under the signatures start 41 body-font
  // heights below the first line; added rows push them towards the bottom edge, where text is cut.
  // The last line's 0 means nothing follows it.
  return {
      {QStringLiteral("Yo, ") + data.ClientName +
           QStringLiteral(" , mayor de edad, identificado/a como aparece al pie de mi firma,"),
       1},
      {QStringLiteral(
           "actuando en nombre propio, por medio del presente escrito manifiesto, lo siguiente: "),
       4},
      {QStringLiteral("PRIMERO: Que debo y pagaré, incondicional y solidariamente a la orden de ") +
           data.AgentName,
       1},
      {QStringLiteral("o a la persona natural o jurídica a quien el mencionado acreedor ceda o "
                      "endose sus derechos sobre este pagare,"),
       1},
      {QStringLiteral("la suma cierta de $") + data.Installment + QStringLiteral(" PESOS 00/MN."),
       4},
      {QStringLiteral("SEGUNDO: Que el pago total de la mencionada obligación se efectuara en un "
                      "solo contado, el ") +
           ShortDateText(dueDate),
       1},
      {QStringLiteral("en las dependencias de ") + data.AgentName +
           QStringLiteral(" ubicada en la ciudad de ") + data.AgentCity,
       1},
      {QStringLiteral("ó en la Cuenta CLABE del Banco: ") + data.AgentCLABE + QStringLiteral("."),
       4},
      {QStringLiteral("TERCERO: Que en caso de mora pagaré a ") + data.AgentName, 1},
      {QStringLiteral("o a la persona natural o jurídica a quien el mencionado acreedor ceda o "
                      "endose sus derechos, intereses de mora a "),
       1},
      {QStringLiteral("la más alta tasa permitida por la Ley, desde el día siguiente a la fecha de "
                      "exigibilidad del presente pagare,"),
       1},
      {QStringLiteral("y hasta cuando su pago total se efectúe."), 4},
      {QStringLiteral("CUARTO: Expresamente declaro excusado el protesto del presente pagaré y los "
                      "requerimientos judiciales "),
       1},
      {QStringLiteral("o extrajudiciales para la constitución en mora. "), 4},
      {QStringLiteral("QUINTO: En caso de que haya lugar al recaudo judicial o extrajudicial de la "
                      "obligación contenida "),
       1},
      {QStringLiteral("en el presente título valor será a mi cargo las costas judiciales y/o los "
                      "honorarios que se causen por tal razón."),
       4},
      {QStringLiteral("En constancia de lo anterior firmamos la presente autorización, a ") +
           DateTimeText(signedAt),
       4},
      {Spaces(21) + QStringLiteral("DEUDOR(A)") + Spaces(62) + QStringLiteral("ACREEDOR(A)"), 3},
      {Spaces(11) + data.ClientName + Spaces(63) + data.AgentName, 0},
  };
}

}  // namespace quenda::report
