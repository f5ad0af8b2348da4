#pragma once
// The common ground of the pick lists: a small dialog around the list fgCode, which takes the keys
// while the form shows; Enter or Space on the list (and, where the form wants it, a click on a
// data row) picks; the form loads its caption the first time it is used after being unloaded.
#include <QString>
#include <functional>
#include <optional>

#include "dialogs/ModalForm.h"

class QPushButton;
namespace platform {
class Grid;
}

namespace dialogs {

class PickForm : public ModalForm {
    Q_OBJECT
  public:
    platform::Grid* fgCode = nullptr;

  protected:
    // The form at left, top, width, height in twips (the title bar's height is already taken off
    // the height); extraFlags adds to a dialog with a title and a close box.
    PickForm(const QString& name, Qt::WindowFlags extraFlags, int left, int top, int width, int height);
    // Makes fgCode inside parent in the designed pick-list shape, its font Times New Roman.
    void makeList(QWidget* parent, double points);
    // Enter or Space on the list runs onPick.
    void pickOnEnterOrSpace(std::function<void()> onPick);
    // A click on a row below the headings runs onPick.
    void pickOnClick(std::function<void()> onPick);
    // Writes the headings given over the list's first two columns.
    void setHeadings(const std::optional<QString>& head1, const std::optional<QString>& head2);
    // True when the list's current row is a data row.
    bool onDataRow() const;

    void ensureLoaded();
    // The loaded caption; with codeHeadings the list's heading row reads 代碼, 說明.
    void Form_Load();
    bool m_codeHeadings = false;

    // Escape dismisses the list.
    void Form_KeyDown(int& keyCode, int shift) override;
    // Closed by the title bar: unloaded, the list goes with the form.
    void Form_TitleBarClose() override;
    void showEvent(QShowEvent* e) override;

  private:
    bool m_loaded = false;
};

// The designed pick-list grid: three columns, one heading row, no fixed column, 55 empty rows.
void designPickGrid(platform::Grid& fg);
// A pick list's command button: 細明體 12 on grey.
QPushButton* pickButton(QWidget* parent, const char* name, const QString& caption);

}  // namespace dialogs
