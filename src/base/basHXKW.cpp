/*
 * Loads a comma file into a grid inside basBase::GuardValue, so any error thrown inside ends in
 * false. A missing file, or a file in a form that is not read, shows a box and returns false
 * before the grid is touched. Otherwise the grid is emptied, one row is added per line, and the
 * fixed-row count is set last.
 */
#include "base/basHXKW.h"

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/CommaText.h"
#include "platform/Grid.h"
#include "platform/Ui.h"

namespace basHXKW {

bool LoadCSV2FG(const QString& fileName, platform::Grid& fg, int fixedRows, platform::TextFileText* form) {
    return basBase::GuardValue("basHXKW_LoadCSV2FG", false, [&] {
        if (!basBase::IsFile(fileName)) {
            basBase::gvMsg = QStringLiteral("File Not Found:") + fileName;
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly, basBase::gsAppTitle);
            return false;
        }
        std::optional<platform::TextFileText> file = platform::TextFileForm::readFile(fileName);
        if (!file) throw RunError(75, QStringLiteral("Path/File access error"));
        platform::TextFileText& read = *file;
        // The text is moved out and cleared first, so the copy handed to form carries how the file
        // was read but not its text.
        const QString text = std::move(read.text);
        read.text.clear();
        if (form) *form = read;
        // A refused form returns here, so the grid keeps its old rows.
        if (!read.read()) {
            basBase::gvMsg = platform::TextFileForm::unreadText(fileName, read.likelyForm);
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly | platform::vbExclamation,
                                  basBase::gsAppTitle);
            return false;
        }
        // Rows are cleared only once the file is known to be readable.
        fg.setRows(0);
        // One line one row, every comma (and Tab) a column break; quotes are part of the text.
        for (QStringList& cells : platform::CommaText::splitLines(text)) fg.AddItemCells(std::move(cells));
        fg.setFixedRows(fixedRows);
        return true;
    });
}

}  // namespace basHXKW
