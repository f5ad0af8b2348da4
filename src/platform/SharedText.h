#pragma once
// Equal cell texts held once. A long list or report repeats the same dates, registers, amounts
// and numbers down its columns, and its printed page and its grid copy hold the same cells
// again; each copy split from a row text is a buffer of its own. ShareText replaces a text by an
// equal one met shortly before (a small table of recent texts, per thread), so that the copies
// share one buffer. The value never changes: only where it is stored.
#include <QString>

namespace platform {

void ShareText(QString& text);

}  // namespace platform
