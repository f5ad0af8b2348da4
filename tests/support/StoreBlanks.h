#pragma once
// A store file that keeps its texts in CHAR columns: every text padded with trailing blanks to its
// column's width, as the store's server keeps them. The documents read from such a file must be
// the documents of the same rows without the blanks, because the store's server ignores trailing
// blanks in every comparison of texts.
#include <QString>
#include <QtGlobal>

namespace testsupport {

// A column whose texts a CHAR column keeps padded: a text column (its declared type names TEXT or
// CHAR) but the dates (a name ending in "Date").
bool IsPaddedColumn(const QString& name, const QString& declaredType);

// Pads every text of every table of gCNT's database (natively or through ODBC) with trailing
// blanks to a width of its column's own, as a CHAR column keeps it: each padded column (above),
// its width one to three blanks beyond its longest text, drawn from
// seed; a NULL stays NULL, an empty text becomes blanks. Returns the number of columns padded.
int PadStoreTexts(quint32 seed);

}  // namespace testsupport
