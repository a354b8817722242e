// `--import-csv FILE`: a bank from a spreadsheet, one row per item, for a teacher who writes in a table
// rather than in JSON. The layout (docs/BANQUE.md, « Depuis un tableur ») covers the common round types:
// the item's question, its exchange in one message or several turns, the trial shown and its counts on
// that target; its scenario, family and target are named on the row, and written out in full on the
// first row that names them. The bank written is then read by the loader, so that what it would refuse
// is reported here, by row and column, rather than by key path in a file the teacher never wrote.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane {

// Cells of a CSV text: fields separated by ";" or "," (whichever the header line uses), quoted with
// '"' when they hold a separator, a quote (doubled) or a line break. A UTF-8 byte order mark is dropped.
// On a quote left open, `error` names the line where it opened.
std::vector<QStringList> read_csv(const QString& text, QString& error);

struct CsvImport {
    QByteArray json;     // the bank, when `errors` is empty
    QStringList errors;  // "ligne N, colonne C (nom) : …", in French, in the order of the table
};

// The bank of the table `text`; `source` names the file in messages.
CsvImport import_csv(const QString& text);

}  // namespace korvane
